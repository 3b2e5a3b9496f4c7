/*
 * Fits a texture to a triangle: the transform places the three texture vertices, and
 * computeTextureAxes finds the origin and the two in-plane axes that reproduce them at the
 * corners. Input that determines no such axes is reported through fallback, which callers must
 * test before using the vectors.
 */
#include "core/t3d/TextureAxes.h"

#include <cmath>

namespace T3D {
namespace {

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

}  // namespace

// With default settings the terms are -1 and -2, so place() turns (0.25, 0.75) into s = -0.75, t =
// 1.25.
TextureTransform::TextureTransform(const TextureSettings& settings)
    : m_rotates(settings.uvwAngle != 0.0), m_uTiling(settings.uTiling), m_vTiling(settings.vTiling),
      m_sTerm((settings.uTiling * (-settings.uOffset)) + (settings.uTiling * (-0.5) + (-0.5))),
      m_tTerm(((settings.vTiling * (-settings.vOffset)) + (-1.0)) + ((-0.5) + settings.vTiling * (-0.5)))
{
    // Without an angle the rotation is skipped altogether, which spares u and v the rounding of
    // going through 0.5.
    if (m_rotates) {
        m_cosine = std::cos(settings.uvwAngle);
        m_sine = std::sin(settings.uvwAngle);
    }
}

TexturePoint TextureTransform::place(const ASE::Vec3& uv) const
{
    double u = uv.x;
    double v = uv.y;
    if (m_rotates) {
        const double rotatedU = ((u - 0.5) * m_cosine + 0.5) - (v - 0.5) * m_sine;
        const double rotatedV = ((u - 0.5) * m_sine + 0.5) + (v - 0.5) * m_cosine;
        u = rotatedU;
        v = rotatedV;
    }
    return {u * m_uTiling + m_sTerm, -(v * m_vTiling + m_tTerm)};
}

TextureAxes computeTextureAxes(const ASE::Vec3& a, const ASE::Vec3& b, const ASE::Vec3& c, const ASE::Vec3& ta,
                               const ASE::Vec3& tb, const ASE::Vec3& tc, const TextureTransform& transform, int width,
                               int height)
{
    TexturePoint p0 = transform.place(ta);
    TexturePoint p1 = transform.place(tb);
    TexturePoint p2 = transform.place(tc);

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
    // Equal corners a and b make this infinite and the products below NaN, which ends in the
    // fallback.
    const double g = 1.0 / (l11 * l22 - l12 * l12);

    const double ds1 = p1.s - p0.s;
    const double ds2 = p2.s - p0.s;
    const double dt1 = p1.t - p0.t;
    const double dt2 = p2.t - p0.t;
    // gS is the vector in the face's plane with gS . e1 = ds1 and gS . e2 = ds2. For e1 = (2, 0,
    // 0), e2 = (0, 4, 0), ds1 = 1, ds2 = 0, g is 1/64 and gS is (0.5, 0, 0); a width of 256 then
    // gives u = (128, 0, 0).
    const ASE::Vec3 gS = combination((ds1 * l22 - ds2 * l12) * g, e1, (ds2 * l11 - ds1 * l12) * g, e2);
    const ASE::Vec3 gT = combination((dt1 * l22 - dt2 * l12) * g, e1, (dt2 * l11 - dt1 * l12) * g, e2);

    const double p11 = dot(e1, gS);
    const double p21 = dot(e2, gS);
    const double p12 = dot(e1, gT);
    const double p22 = dot(e2, gT);
    double determinant = p11 * p22 - p12 * p21;
    TextureAxes axes;
    // NaN needs its own test because its comparison with the limit is false. Setting 1.0 only
    // keeps the division below harmless.
    if (std::isnan(determinant) || std::fabs(determinant) <= 1e-11) {
        axes.fallback = true;
        determinant = 1.0;
    }
    const double d = 1.0 / determinant;
    // Solves for the step alpha * e1 + beta * e2 over which s and t change by corner A's values;
    // going back by it from A reaches s = t = 0.
    const double alpha = (p22 * p0.s - p21 * p0.t) * d;
    const double beta = (p11 * p0.t - p12 * p0.s) * d;
    axes.origin = difference(a, combination(alpha, e1, beta, e2));
    axes.u = scaled(static_cast<double>(width), gS);
    axes.v = scaled(static_cast<double>(height), gT);
    // An infinite determinant passes the earlier test, yet its products with d = 0 can still be
    // NaN.
    if (anyNaN(axes.origin) || anyNaN(axes.u) || anyNaN(axes.v))
        axes.fallback = true;
    return axes;
}

}  // namespace T3D
