#include "core/t3d/TextureAxes.h"

#include <cmath>

namespace T3D {
namespace {

struct TexturePoint {
    double s;
    double t;
};

ASE::Vec3 difference(const ASE::Vec3& p, const ASE::Vec3& q)
{
    return {p.x - q.x, p.y - q.y, p.z - q.z};
}

double dot(const ASE::Vec3& p, const ASE::Vec3& q)
{
    return p.x * q.x + p.y * q.y + p.z * q.z;
}

// a * p + b * q, component by component.
ASE::Vec3 combination(double a, const ASE::Vec3& p, double b, const ASE::Vec3& q)
{
    return {a * p.x + b * q.x, a * p.y + b * q.y, a * p.z + b * q.z};
}

ASE::Vec3 scaled(double factor, const ASE::Vec3& p)
{
    return {factor * p.x, factor * p.y, factor * p.z};
}

bool anyNaN(const ASE::Vec3& p)
{
    return std::isnan(p.x) || std::isnan(p.y) || std::isnan(p.z);
}

// Rotation about (0.5, 0.5), then tiling, offset and the vertical flip.
TexturePoint texturePoint(const ASE::Vec3& uv, const TextureSettings& settings)
{
    double u = uv.x;
    double v = uv.y;
    if (settings.uvwAngle != 0.0) {
        const double cosine = std::cos(settings.uvwAngle);
        const double sine = std::sin(settings.uvwAngle);
        const double rotatedU = ((u - 0.5) * cosine + 0.5) - (v - 0.5) * sine;
        const double rotatedV = ((u - 0.5) * sine + 0.5) + (v - 0.5) * cosine;
        u = rotatedU;
        v = rotatedV;
    }
    const double uT = settings.uTiling;
    const double vT = settings.vTiling;
    const double s = u * uT + ((uT * (-settings.uOffset)) + (uT * (-0.5) + (-0.5)));
    const double t = -(v * vT + (((vT * (-settings.vOffset)) + (-1.0)) + ((-0.5) + vT * (-0.5))));
    return {s, t};
}

}  // namespace

TextureAxes computeTextureAxes(const ASE::Vec3& a, const ASE::Vec3& b, const ASE::Vec3& c, const ASE::Vec3& ta,
                               const ASE::Vec3& tb, const ASE::Vec3& tc, const TextureSettings& settings, int width,
                               int height)
{
    TexturePoint p0 = texturePoint(ta, settings);
    TexturePoint p1 = texturePoint(tb, settings);
    TexturePoint p2 = texturePoint(tc, settings);

    // Shift all three by the whole part of corner A's coordinates; trunc in
    // floating point so that huge values shift too and NaN stays NaN.
    const double kS = std::trunc(p0.s);
    const double kT = std::trunc(p0.t);
    for (TexturePoint* p : {&p0, &p1, &p2}) {
        p->s = p->s - kS;
        p->t = p->t - kT;
    }

    const ASE::Vec3 e1 = difference(b, a);
    const ASE::Vec3 e2 = difference(c, a);
    const double l11 = dot(e1, e1);
    const double l22 = dot(e2, e2);
    const double l12 = dot(e1, e2);
    const double g = 1.0 / (l11 * l22 - l12 * l12);

    const double ds1 = p1.s - p0.s;
    const double ds2 = p2.s - p0.s;
    const double dt1 = p1.t - p0.t;
    const double dt2 = p2.t - p0.t;
    const ASE::Vec3 gS = combination((ds1 * l22 - ds2 * l12) * g, e1, (ds2 * l11 - ds1 * l12) * g, e2);
    const ASE::Vec3 gT = combination((dt1 * l22 - dt2 * l12) * g, e1, (dt2 * l11 - dt1 * l12) * g, e2);

    const double p11 = dot(e1, gS);
    const double p21 = dot(e2, gS);
    const double p12 = dot(e1, gT);
    const double p22 = dot(e2, gT);
    double determinant = p11 * p22 - p12 * p21;
    TextureAxes axes;
    if (std::isnan(determinant) || std::fabs(determinant) <= 1e-11) {
        axes.fallback = true;
        determinant = 1.0;
    }
    const double d = 1.0 / determinant;
    const double alpha = (p22 * p0.s - p21 * p0.t) * d;
    const double beta = (p11 * p0.t - p12 * p0.s) * d;
    axes.origin = difference(a, combination(alpha, e1, beta, e2));
    axes.u = scaled(static_cast<double>(width), gS);
    axes.v = scaled(static_cast<double>(height), gT);
    if (anyNaN(axes.origin) || anyNaN(axes.u) || anyNaN(axes.v))
        axes.fallback = true;
    return axes;
}

}  // namespace T3D
