#pragma once

#include <glm/glm.hpp>

#include <string>
#include <string_view>
#include <unordered_map>

namespace engine {

// One linked GLSL program. Sources are written once for both GL 3.3 core and GLES 3.0: only the version line
// differs, and it is added here.
class GlProgram
{
public:
    // Throws std::runtime_error with the compiler's log when a stage does not compile or link.
    GlProgram(std::string_view name, std::string_view vertexBody, std::string_view fragmentBody);
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // Chooses the version line for every program made afterwards.
    static void UseGles(bool gles);
    static std::string WithVersion(std::string_view body, bool fragment);

    void Use() const;
    int Location(const char* uniform);
    void Set(const char* uniform, int value);
    void Set(const char* uniform, float value);
    void Set(const char* uniform, glm::vec2 value);
    void Set(const char* uniform, glm::vec3 value);
    void Set(const char* uniform, glm::vec4 value);
    void Set(const char* uniform, const glm::mat4& value);

private:
    unsigned int _program = 0;
    std::unordered_map<const char*, int> _locations;
};

} // namespace engine
