#pragma once

// Shader bodies without a #version line: ShaderProgram adds the desktop or the ES header, so
// they keep to what GLSL 3.30 core and GLSL ES 3.00 both accept.
namespace cb::shaders {

extern const char* const sceneVertex;
extern const char* const sceneFragment;
extern const char* const shadowVertex;
extern const char* const shadowFragment;
extern const char* const skyVertex;
extern const char* const skyFragment;
extern const char* const waterVertex;
extern const char* const waterFragment;
extern const char* const particleVertex;
extern const char* const particleFragment;
extern const char* const snowVertex;
extern const char* const snowFragment;
extern const char* const uiVertex;
extern const char* const uiFragment;

}  // namespace cb::shaders
