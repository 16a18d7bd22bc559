in vec2 v_uv;
in vec4 v_color;

uniform vec4 _Color;
uniform sampler2D _MainTex;

out vec4 fragColor;

void main() {
    // A soft round edge, so untextured particles read as dots rather than squares.
    float edge = 1.0 - smoothstep(0.3, 0.5, length(v_uv - 0.5));
    vec4 c = _Color * v_color * texture(_MainTex, v_uv);
    fragColor = vec4(c.rgb, c.a * edge);
}
