// Compiled into every library so a folder whose classes are still to come remains a valid target.
namespace sagebrush::build {
inline constexpr const char* projectName = "Sagebrush";
}
