#include "game/save/ProgressWrites.h"

#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "game/level/GameController.h"
#include "game/save/ProgressFile.h"
#include "game/save/Save.h"
#include "support/DuringAFrame.h"
#include "support/GameFixture.h"

namespace {

using game::GameController;
using game::ProgressFile;
using game::Save;
using sagebrush::test::DuringAFrame;

class ProgressWritesTest : public sagebrush::test::GameFixture {
protected:
    [[nodiscard]] std::filesystem::path saveFile() const { return ProgressFile::savePath(data.path()); }

    // What a process killed right now would leave: the file as it is on the disk, read around the game's queue.
    [[nodiscard]] std::optional<Save> onDisk() const {
        std::ifstream in(saveFile(), std::ios::binary);
        if (!in) {
            return std::nullopt;
        }
        const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        auto decoded = Save::decode(bytes);
        EXPECT_TRUE(decoded.ok()) << "the file on the disk is not whole: " << decoded.error;
        return decoded.value;
    }

    GameController& level() {
        engine::SceneManager::loadScene("level_1");
        engine->runFrames(2);
        GameController* controller = GameController::gameController.get();
        EXPECT_NE(controller, nullptr);
        return *controller;
    }

    void duringNextFrame(std::function<void()> steps) {
        engine::GameObject::create("Steps").addComponent<DuringAFrame>().steps = std::move(steps);
        engine->step();
    }
};

// Each look at the disk inside the frame is what a kill at that moment would leave: the last whole record, never a
// mix; after the frame the disk holds the frame's last record.
TEST_F(ProgressWritesTest, AFramesWritesAreOneAtItsEndAndAKillBeforeLeavesTheLastWholeRecord) {
    GameController& controller = level();
    controller.Money(100);
    controller.saveGame(); // between frames: written at once
    ASSERT_TRUE(onDisk());
    EXPECT_EQ(onDisk()->money, 100);

    std::vector<int> seenInFrame;
    duringNextFrame([&] {
        controller.Money(250);
        controller.saveGame();
        seenInFrame.push_back(onDisk()->money);
        controller.CurrLevel(7);
        controller.Money(300);
        controller.saveGame();
        seenInFrame.push_back(onDisk()->money);
    });
    EXPECT_EQ(seenInFrame, (std::vector<int>{100, 100}));
    ASSERT_TRUE(onDisk());
    EXPECT_EQ(onDisk()->money, 300);
    EXPECT_EQ(onDisk()->currLevel, 7);
}

// A process killed at any moment of its frame loop, its writes included (temporary file, flush, rename), leaves a
// whole record on the disk: a child plays frames that each save a new amount and is killed after a different delay
// each time; the file it leaves reads back, holding one of the amounts it saved.
TEST_F(ProgressWritesTest, AProcessKilledAtAnyMomentLeavesAWholeRecord) {
    GameController& controller = level();
    for (const int delayMicros : {0, 150, 400, 900, 1700, 3100, 5300, 8900, 14000, 23000}) {
        SCOPED_TRACE("killed " + std::to_string(delayMicros) + " us after its first frame");
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(ready[0]);
            try {
                for (int money = 1;; ++money) {
                    duringNextFrame([&controller, money] {
                        controller.Money(money);
                        controller.saveGame();
                    });
                    if (money == 1) {
                        const char go = 1;
                        (void)!::write(ready[1], &go, 1);
                    }
                }
            } catch (...) {
            }
            ::_exit(1);
        }
        ::close(ready[1]);
        char go = 0;
        ASSERT_EQ(::read(ready[0], &go, 1), 1);
        ::close(ready[0]);
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicros));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        EXPECT_TRUE(WIFSIGNALED(status));
        const std::optional<Save> left = onDisk();
        ASSERT_TRUE(left);
        EXPECT_GE(left->money, 1);
    }
}

// The record asked for is the one written, even when its owner changes it again or is gone before the frame ends.
TEST_F(ProgressWritesTest, TheRecordAskedForIsWrittenAsItWasAsked) {
    GameController& controller = level();
    duringNextFrame([&] {
        controller.Money(40);
        controller.saveGame();
        controller.Money(41); // not saved: the player was not promised this one
        engine::destroy(controller.gameObject());
    });
    ASSERT_TRUE(onDisk());
    EXPECT_EQ(onDisk()->money, 40);
}

// A frame that saves and changes scene: the next scene's controller reads what the old one saved in that frame.
TEST_F(ProgressWritesTest, AFramesChangesAreNeverLostAcrossASceneChange) {
    GameController& controller = level();
    duringNextFrame([&] {
        controller.Money(4321);
        controller.CurrLevel(3);
        controller.saveGame();
        engine::SceneManager::loadScene("level_1");
    });
    engine->step();
    GameController* next = GameController::gameController.get();
    ASSERT_NE(next, nullptr);
    ASSERT_NE(next, &controller);
    EXPECT_EQ(next->Money(), 4321);
    EXPECT_EQ(next->CurrLevel(), 3);
}

// Whoever reads the file inside the frame (the arcade bridge, the loader) sees the frame's record, and the app
// going to the background puts it on the disk at once.
TEST_F(ProgressWritesTest, AReadOrAPauseInsideTheFrameMakesThePendingWriteFirst) {
    GameController& controller = level();
    std::optional<int> readBack;
    std::optional<int> afterPause;
    duringNextFrame([&] {
        controller.Money(55);
        controller.saveGame();
        readBack = ProgressFile::read<Save>(saveFile()).record.money;
        controller.Money(66);
        controller.saveGame();
        engine->setApplicationPaused(true);
        afterPause = onDisk()->money;
    });
    EXPECT_EQ(readBack, 55);
    EXPECT_EQ(afterPause, 66);
}

// Taps handed to the game between two frames save once, at the batch's end: until then the disk holds the last
// whole record (what a kill would leave), a read or a scene change inside the batch writes early as in a frame, an
// inner batch's end writes nothing, and a batch that outlives its engine loses nothing.
TEST_F(ProgressWritesTest, TheWritesOfABatchBetweenFramesAreOneAtItsEnd) {
    GameController& controller = level();
    controller.Money(100);
    controller.saveGame();
    {
        const game::ProgressWrites::Batch taps;
        controller.Money(200);
        controller.saveGame();
        controller.CurrLevel(5);
        controller.saveGame();
        EXPECT_EQ(onDisk()->money, 100);
        EXPECT_EQ(ProgressFile::read<Save>(saveFile()).record.money, 200);
        EXPECT_EQ(onDisk()->money, 200);
        {
            const game::ProgressWrites::Batch inner;
            controller.Money(300);
            controller.saveGame();
        }
        EXPECT_EQ(onDisk()->money, 200);
    }
    EXPECT_EQ(onDisk()->money, 300);
    EXPECT_EQ(onDisk()->currLevel, 5);

    {
        const game::ProgressWrites::Batch taps;
        controller.Money(400);
        controller.saveGame();
        engine::SceneManager::loadScene("level_1");
        GameController* next = GameController::gameController.get();
        ASSERT_NE(next, nullptr);
        EXPECT_EQ(next->Money(), 400);
        next->Money(500);
        next->saveGame();
        engine.reset();
    }
    EXPECT_EQ(onDisk()->money, 500);
}

// A whole record written straight to the file after a frame's request is the newer one and stays; a reset of the
// game (the file deleted) is not undone by the frame's pending write.
TEST_F(ProgressWritesTest, ADirectWriteOrARemoveSupersedesTheFramesPendingWrite) {
    GameController& controller = level();
    duringNextFrame([&] {
        controller.Money(5);
        controller.saveGame();
        Save newer;
        newer.money = 6;
        ASSERT_TRUE(ProgressFile::write(saveFile(), newer).empty());
    });
    ASSERT_TRUE(onDisk());
    EXPECT_EQ(onDisk()->money, 6);

    duringNextFrame([&] {
        controller.Money(9);
        controller.saveGame();
        ASSERT_TRUE(ProgressFile::remove(saveFile()));
    });
    EXPECT_FALSE(std::filesystem::exists(saveFile()));
}

} // namespace
