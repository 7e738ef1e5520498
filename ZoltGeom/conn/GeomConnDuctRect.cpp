// Rectangular connector bodies: flat four-cornered plates round the section, one set per profile
// style. Every face has its four edges of the plate kind, in loop order.

#include "GeomConnBody.h"
#include "GeomConnDuct.h"

#include <cmath>

namespace {

// The plane of a recessed frame lies this much in front of its band's near rim, so that the inner
// corners of the two stay separate vertices.
const double kRecessShift = 1e-5;
// Bent-back flaps stand this far off their side.
const double kBentAngle = 0.39269908169872414;  // pi/8

struct Corner
{
    double x, y, z;
};

class RectBuilder
{
public:
    RectBuilder(CGeomShell& shell, const GeomConnBodyFrame& f) : m_shell(shell), m_f(f) {}

    void face(Corner a, Corner b, Corner c, Corner d, const CGeomVector3d& vNormal)
    {
        const CGeomPoint3d p[4] = {at(a), at(b), at(c), at(d)};
        GeomConnAddQuad(m_shell, p, vNormal, kEdgeSharp);
    }

private:
    CGeomPoint3d at(const Corner& c) const { return m_f.at(c.x, c.y, c.z); }

    CGeomShell& m_shell;
    const GeomConnBodyFrame& m_f;
};

// Straight flaps on the +Y and -Y sides of the outline with half sizes (a, b), running out to z = D.
void flapsY(RectBuilder& rb, const GeomConnBodyFrame& f, double a, double b, double D, bool bUpper)
{
    if (bUpper)
        rb.face({-a, b, 0}, {-a + D, b, D}, {a - D, b, D}, {a, b, 0}, f.Y);
    else
        rb.face({a, -b, 0}, {a - D, -b, D}, {-a + D, -b, D}, {-a, -b, 0}, -f.Y);
}

void flapsX(RectBuilder& rb, const GeomConnBodyFrame& f, double a, double b, double D, bool bRight)
{
    if (bRight)
        rb.face({a, b, 0}, {a, b - D, D}, {a, -b + D, D}, {a, -b, 0}, f.X);
    else
        rb.face({-a, -b, 0}, {-a, -b + D, D}, {-a, b - D, D}, {-a, b, 0}, -f.X);
}

// Straight flaps on the Y sides, bent-back flaps on the X sides.
void flapsStyle2(RectBuilder& rb, const GeomConnBodyFrame& f, double a, double b, double D)
{
    const double s = std::sin(kBentAngle), c = std::cos(kBentAngle);
    flapsY(rb, f, a, b, D, true);
    rb.face({a, b, 0}, {a + s * D, b - D, -c * D}, {a + s * D, -b + D, -c * D}, {a, -b, 0},
            -(f.X * c + f.Z * s));
    flapsY(rb, f, a, b, D, false);
    rb.face({-a, -b, 0}, {-a - s * D, -b + D, -c * D}, {-a - s * D, b - D, -c * D}, {-a, b, 0},
            f.X * c - f.Z * s);
}

// Bent-back flaps on the Y sides, straight flaps on the X sides.
void flapsStyle3(RectBuilder& rb, const GeomConnBodyFrame& f, double a, double b, double D)
{
    const double s = std::sin(kBentAngle), c = std::cos(kBentAngle);
    rb.face({-a, b, 0}, {-a + D, b + s * D, -c * D}, {a - D, b + s * D, -c * D}, {a, b, 0},
            -(f.Y * c + f.Z * s));
    flapsX(rb, f, a, b, D, true);
    rb.face({a, -b, 0}, {a - D, -b - s * D, -c * D}, {-a + D, -b - s * D, -c * D}, {-a, -b, 0},
            f.Y * c - f.Z * s);
    flapsX(rb, f, a, b, D, false);
}

// A lip of width w at z = -D round the outline with half sizes (P, Q).
void lips(RectBuilder& rb, const GeomConnBodyFrame& f, double P, double Q, double D, double w)
{
    const double z = -D;
    rb.face({-P, Q, z}, {-P + w, Q + w, z}, {P - w, Q + w, z}, {P, Q, z}, f.Z);
    rb.face({P, Q, z}, {P + w, Q - w, z}, {P + w, -Q + w, z}, {P, -Q, z}, f.Z);
    rb.face({P, -Q, z}, {P - w, -Q - w, z}, {-P + w, -Q - w, z}, {-P, -Q, z}, f.Z);
    rb.face({-P, -Q, z}, {-P - w, -Q + w, z}, {-P - w, Q - w, z}, {-P, Q, z}, f.Z);
}

}  // namespace

int CGeomConnDuct::CreateShellRct()
{
    const GeomConnBodyFrame f(*this, m_ptOrigin);
    RectBuilder rb(*this, f);
    for (int k = 0; k < 2; ++k) {
        if (m_strName[k].IsEmpty()) continue;
        const double g2 = k == 1 ? 2.0 * m_fInsulationGap : 0.0;
        const double P = (m_fDimensionX + g2) / 2.0, Q = (m_fDimensionY + g2) / 2.0;
        const double i = m_fInset[k];
        const double a = P - i, b = Q - i;
        const double A = m_fProfileA[k];
        const double D = m_fProfileB[k] - A;
        switch (m_nProfile[k]) {
            case 0:
                break;
            case 1:
            case 4:
            case 5:
                rb.face({-a, b, 0}, {-a, b + D, 0}, {a, b + D, 0}, {a, b, 0}, -f.Z);
                rb.face({a, b, 0}, {a + D, b, 0}, {a + D, -b, 0}, {a, -b, 0}, -f.Z);
                rb.face({a, -b, 0}, {a, -b - D, 0}, {-a, -b - D, 0}, {-a, -b, 0}, -f.Z);
                rb.face({-a, -b, 0}, {-a - D, -b, 0}, {-a - D, b, 0}, {-a, b, 0}, -f.Z);
                break;
            case 2:
                flapsStyle2(rb, f, a, b, D);
                break;
            case 3:
                flapsStyle3(rb, f, a, b, D);
                break;
            case 6:
                // Mitred inward frame: the mitre lines lie between faces of one normal.
                rb.face({a, b, 0}, {a - D, b - D, 0}, {-a + D, b - D, 0}, {-a, b, 0}, f.Z);
                rb.face({a, b, 0}, {a - D, b - D, 0}, {a - D, -b + D, 0}, {a, -b, 0}, f.Z);
                rb.face({-a, -b, 0}, {-a + D, -b + D, 0}, {a - D, -b + D, 0}, {a, -b, 0}, f.Z);
                rb.face({-a, b, 0}, {-a + D, b - D, 0}, {-a + D, -b + D, 0}, {-a, -b, 0}, f.Z);
                break;
            case 7: {
                const double z0 = -A + kRecessShift;
                rb.face({P, Q, z0}, {a, b, z0}, {-a, b, z0}, {-P, Q, z0}, f.Z);
                rb.face({a, b, -A}, {a, b, -A + D}, {-a, b, -A + D}, {-a, b, -A}, f.Y);
                rb.face({P, Q, z0}, {a, b, z0}, {a, -b, z0}, {P, -Q, z0}, f.Z);
                rb.face({a, -b, -A}, {a, -b, -A + D}, {a, b, -A + D}, {a, b, -A}, f.X);
                rb.face({-P, -Q, z0}, {-a, -b, z0}, {a, -b, z0}, {P, -Q, z0}, f.Z);
                rb.face({-a, -b, -A}, {-a, -b, -A + D}, {a, -b, -A + D}, {a, -b, -A}, -f.Y);
                rb.face({-P, Q, z0}, {-a, b, z0}, {-a, -b, z0}, {-P, -Q, z0}, f.Z);
                rb.face({-a, b, -A}, {-a, b, -A + D}, {-a, -b, -A + D}, {-a, -b, -A}, -f.X);
                break;
            }
            case 8:
                flapsY(rb, f, a, b, D, true);
                flapsX(rb, f, a, b, D, true);
                flapsY(rb, f, a, b, D, false);
                flapsX(rb, f, a, b, D, false);
                break;
            case 10:
                // On the outside outline; the inset gives only the lip's width.
                flapsStyle2(rb, f, P, Q, D);
                lips(rb, f, P, Q, D, i);
                break;
            case 11:
                flapsStyle3(rb, f, P, Q, D);
                lips(rb, f, P, Q, D, D);
                break;
            default:
                // Style 9 and unknown styles have no body: the build stops here.
                return 0;
        }
        if (!buildItems(k, &CGeomConnAcc::ConstructShellRect)) return 0;
    }
    return 1;
}
