#include <iostream>
#include <string>

int main(int argc, char** argv) {
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "play") {
        std::cout << "sagebrush: no playable level yet\n";
        return 0;
    }
    std::cerr << "usage: sagebrush play [options] | sagebrush save show FILE | sagebrush save write FILE.json OUT\n";
    return 2;
}
