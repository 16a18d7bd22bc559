// Depth of shadow casters as the light sees them.
layout(location = 0) in vec3 a_position;
layout(location = 3) in mat4 a_world;

uniform mat4 u_viewProj;

void main() { gl_Position = u_viewProj * a_world * vec4(a_position, 1.0); }
