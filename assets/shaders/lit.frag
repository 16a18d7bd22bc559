#include "lighting.glsl"

in vec3 v_worldPos;
in vec3 v_normal;
in vec2 v_uv;
in vec4 v_color;
in vec4 v_lightPos;

uniform vec4 _Color;
uniform sampler2D _MainTex;
uniform float _Glossiness;

out vec4 fragColor;

void main() {
    vec4 base = _Color * v_color * texture(_MainTex, v_uv);
    vec3 n = normalize(v_normal);
    if (!gl_FrontFacing) n = -n;
    vec3 toLight = -normalize(u_lightDir);
    vec3 toEye = normalize(u_cameraPos - v_worldPos);
    float diffuse = max(dot(n, toLight), 0.0);
    vec3 h = normalize(toLight + toEye);
    float shininess = mix(8.0, 128.0, clamp(_Glossiness, 0.0, 1.0));
    float specular = diffuse > 0.0 ? pow(max(dot(n, h), 0.0), shininess) * _Glossiness : 0.0;
    float shadow = shadowFactor(v_lightPos, n);
    vec3 colour = base.rgb * (u_ambient + u_lightColor * diffuse * shadow) +
                  u_lightColor * specular * shadow * 0.6;
    fragColor = vec4(colour, base.a);
}
