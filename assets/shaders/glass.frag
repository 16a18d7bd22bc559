// See-through glass: mostly clear face-on, reflective at grazing angles (fresnel), with a
// highlight from the light. With _Use_Crack = 1 the black-and-white crack map is laid over it:
// white texels are cracks, black ones clear glass.
#include "lighting.glsl"

in vec3 v_worldPos;
in vec3 v_normal;
in vec2 v_uv;
in vec4 v_color;
in vec4 v_lightPos;

uniform vec4 _Color;
uniform float _FresnelPower;
uniform int _Use_Crack;
uniform sampler2D _Crack_Map_bw;
uniform vec4 _Crack_Color;

out vec4 fragColor;

void main() {
    vec3 n = normalize(v_normal);
    if (!gl_FrontFacing) n = -n;
    vec3 toEye = normalize(u_cameraPos - v_worldPos);
    vec3 toLight = -normalize(u_lightDir);
    float facing = clamp(dot(n, toEye), 0.0, 1.0);
    float fresnel = pow(1.0 - facing, max(_FresnelPower, 0.01));
    // A simple sky for the reflection: brighter above the horizon.
    vec3 r = reflect(-toEye, n);
    vec3 sky = mix(vec3(0.55, 0.6, 0.68), vec3(0.85, 0.92, 1.0), clamp(r.y * 0.5 + 0.5, 0.0, 1.0));
    vec3 h = normalize(toLight + toEye);
    float specular = pow(max(dot(n, h), 0.0), 96.0);
    vec4 tint = _Color * v_color;
    vec3 colour = tint.rgb * (u_ambient + u_lightColor * 0.35);
    colour = mix(colour, sky, fresnel) + u_lightColor * specular;
    float alpha = clamp(mix(tint.a, 1.0, fresnel * 0.8) + specular, 0.0, 1.0);
    if (_Use_Crack != 0) {
        float crack = dot(texture(_Crack_Map_bw, v_uv).rgb, vec3(1.0 / 3.0));
        crack *= _Crack_Color.a;
        colour = mix(colour, _Crack_Color.rgb * (u_ambient + u_lightColor * 0.6), crack);
        alpha = max(alpha, crack);
    }
    fragColor = vec4(colour, alpha);
}
