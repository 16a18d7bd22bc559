in vec2 v_uv;
in vec4 v_color;

uniform sampler2D _MainTex;

out vec4 fragColor;

void main() { fragColor = v_color * texture(_MainTex, v_uv); }
