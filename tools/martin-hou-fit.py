#!/usr/bin/python3
# martin-hou-fit.py - fits the Martin-Hou records of the built-in
# refrigerants to the reference equations of state of
# shared/data/coolprop-fluids (evaluated by tools/helmholtz_terms.py,
# python3-mpmath), and writes
#   src/properties/martinhou/MartinHouRecords.inc   the fitted records
#   tests/properties/martinhou/data/R12FittedRecord.inc   R12 fitted the
#     same way, for the calibration against R12's published record
#   tests/properties/martinhou/data/MartinHouReference.csv   the reference
#     values the records are checked against
#   and prints the fit statistics that src/properties/martinhou/README.md
#   quotes.
# Run once by hand; the build and the tests never run it. Running it again
# gives the same files digit for digit.
#
# Each record keeps the critical point, gas constant, co-volume, triple
# point, blend marker and decay exponent k of the fluid table, and fits by
# linear least squares: S (and a blend's W) to the saturation (bubble,
# dew) pressures; D2..D7 to the saturated-liquid density with D1 = 1/vc; a
# blend's L0..L4 to h'' - h'; then A2..C5 together with a, b0, c, d, f of
# cv0 to P(T, v) of vapour and supercritical states (relative volume
# errors), to cv0 = cp0 - R, to the saturated vapour's volume that gives
# the latent heat, and to h and s differences along isobars (relative
# errors), with P = Pc, dP/dv = 0 and d2P/dv2 = 0 at (Tc, vc) as
# constraints. X and Y put h = 0 and s = 0 at the saturated liquid at
# 419.67 R (R14: at its normal boiling point).
#
# Usage: tools/martin-hou-fit.py SHARED_DATA_DIR REPO_DIR
import os
import sys

import mpmath as mp

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from helmholtz_terms import Fluid, ancillaries, ancillary, load  # noqa: E402

mp.mp.dps = 30

# English units of the engine from SI.
KPA_PER_PSIA = mp.mpf("6.894757293168361")
KGM3_PER_LBFT3 = mp.mpf("16.01846337396014")
KJKG_PER_BTULB = mp.mpf("2.326")
KJKGK_PER_BTULBR = mp.mpf("4.1868")
J = mp.mpf("0.185053")
T_ZERO = mp.mpf("419.67")  # [R] where h and s of the liquid are 0
P_ATM = mp.mpf("14.695948775513")  # [psia]

# The fluid table's constants, in English units: Tc [R], Pc [psia], vc
# [ft3/lb], R [psia-ft3/lb-R], b [ft3/lb], Ttp [R] (-999 not given), blend
# marker, k; the equation (file, citation key, paper); what the table
# gives beyond (sixth term, S, W, L, transport), and the transport codes
# and range ends of fluids whose transport is not fitted.
FLUIDS = [
    dict(index=1, name="R11", file="R11", eos="Jacobsen-FPE-1992",
         paper="Jacobsen, Penoncello and Lemmon, Fluid Phase Equilib. 80 "
               "(1992) 45",
         Tc="848.07", Pc="639.5", vc="0.028927", R="0.078117", b="0.0019",
         Ttp="292.824", blend=0, k="4.5",
         sixth=("105750400", "-94721.03", "0", "580", "0"),
         S=("42.14702865", "-4344.343807", "-12.84596753", "0.0040083725",
            "0.0313605356", "862.07"),
         vis=(1, 200, 380, 4.3547e-07, 0.000511161, -0.050128, 0, 230, 500,
              17578, -151.49, 0.44774, -0.00044568),
         con=(2, 270, 420, 0.00597101, 2.28456e-05, 0, 0, 235, 450,
              0.311445649, -0.001532608, 3.742682e-06, -3.7448037e-09)),
    dict(index=2, name="R12", file="R12", eos="Marx-BOOK-1992",
         paper="Marx, Pruss and Wagner, Fortschr.-Ber. VDI 19/57 (1992)",
         Tc="693.3", Pc="596.9", vc="0.0287", R="0.088734",
         b="0.0065093886", Ttp="208.98", blend=0, k="5.475",
         states=(("659.67", "100"),),
         vis=(1, 250, 480, 7.5309e-07, 0.000188969, -0.000803786, 0, 170,
              340, 9621.3, -89.526, 0.28593, -0.00030681),
         con=(1, 240, 480, 313.340951, 296796.2841, 43405530.17, 0, 144, 344,
              0.1782729, -0.000366, 0, 0)),
    dict(index=3, name="R13", file="R13", eos="Platzer-BOOK-1990",
         paper="Platzer, Polt and Maurer, Thermophysical Properties of "
               "Refrigerants, Springer (1990)",
         Tc="543.62", Pc="561.3", vc="0.02772", R="0.102728", b="0.0048",
         Ttp="165.6", blend=0, k="5.475",
         transport=((1, 425, 300), (1, 535, 270))),
    dict(index=4, name="R14", file="R14", eos="Platzer-BOOK-1990",
         paper="Platzer, Polt and Maurer, Thermophysical Properties of "
               "Refrigerants, Springer (1990)",
         Tc="409.5", Pc="543.16", vc="0.0256", R="0.1219336", b="0.0015",
         Ttp="161.172", blend=0, k="5.475",
         vis=(23, 145, 900, 1089600, 59490, -17.559, 0, 90, 227.5, -8.1062,
              478.71, 0.050987, -0.00013379),
         con=(2, 145, 750, -0.00406, 6.3276e-05, 2.5435e-09, 0, 90, 220,
              0.2031718, -0.001244526, 5.771773e-06, -1.558097e-08)),
    dict(index=5, name="R22_MH", file="R22", eos="Kamei-IJT-1995",
         paper="Kamei, Beyerlein and Jacobsen, Int. J. Thermophys. 16 "
               "(1995) 1155",
         Tc="664.5", Pc="721.91", vc="0.030525", R="0.124098", b="0.002",
         Ttp="208.314", blend=0, k="5.475",
         transport=((1, 440, 360.01), (2, 645, 340))),
    dict(index=6, name="R114", file="R114", eos="Platzer-BOOK-1990",
         paper="Platzer, Polt and Maurer, Thermophysical Properties of "
               "Refrigerants, Springer (1990)",
         Tc="753.97", Pc="477.2", vc="0.027531", R="0.062780807",
         b="0.005914907", Ttp="322.2", blend=0, k="3.0",
         transport=((1, 500, 410), (2, 675, 360))),
    dict(index=9, name="R134a_MH", file="R134a", eos="TillnerRoth-JPCRD-1994",
         paper="Tillner-Roth and Baehr, J. Phys. Chem. Ref. Data 23 (1994) "
               "657",
         Tc="673.65", Pc="589.8", vc="0.03127346", R="0.1051781",
         b="0.005535127", Ttp="305.73", blend=0, k="5.475",
         transport=((2, 475, 375), (2, 475, 375))),
    dict(index=10, name="Ammonia_MH", file="Ammonia",
         eos="TillnerRoth-DKV-1993",
         paper="Tillner-Roth, Harms-Watzenberg and Baehr, DKV-Tagungsbericht "
               "20 (1993) 167",
         Tc="729.77", Pc="1640.0", vc="0.06816", R="0.63", b="0.010082",
         Ttp="351.9", blend=0, k="5.475",
         transport=((2, 1000, 390), (2, 900, 406))),
    dict(index=15, name="Propane_MH", file="n-Propane", eos="Lemmon-JCED-2009",
         paper="Lemmon, McLinden and Wagner, J. Chem. Eng. Data 54 (2009) "
               "3141",
         Tc="665.67", Pc="614.41845", vc="0.08109", R="0.24349",
         b="0.023069", Ttp="153.864", blend=0, k="5.475",
         transport=((2, 530, 370), (2, 530, 370))),
    dict(index=20, name="R141b", file="R141b", eos="Lemmon-JCED-2006",
         paper="Lemmon and Span, J. Chem. Eng. Data 51 (2006) 785",
         Tc="859.23", Pc="616.4115", vc="0.034597", R="0.09179409529",
         b="0.0071219", Ttp="305.73", blend=0, k="5.475",
         transport=((2, 475, 475), (2, 475, 475))),
    dict(index=21, name="R407C", file="R407C", eos="Lemmon-IJT-2003",
         paper="Lemmon, Int. J. Thermophys. 24 (2003) 991",
         Tc="647.9", Pc="667.0", vc="0.03124", R="0.1245", b="0.006976",
         Ttp="-999", blend=7, k="5.5",
         W=("-9518.471", "52.21183", "-0.08230649", "-8.701678",
            "5.310082e-05"),
         L=("-2.892717", "82.55277", "189.4586", "-130.8601", "0")),
    dict(index=22, name="R410A", file="R410A", eos="Lemmon-IJT-2003",
         paper="Lemmon, Int. J. Thermophys. 24 (2003) 991",
         Tc="621.5", Pc="714.5", vc="0.03276", R="0.147852",
         b="0.006976251", Ttp="-999", blend=7, k="5.75"),
    dict(index=23, name="R404A", file="R404A", eos="Lemmon-IJT-2003",
         paper="Lemmon, Int. J. Thermophys. 24 (2003) 991",
         Tc="621.54", Pc="541.888", vc="0.03279", R="0.10999",
         b="0.00479077", Ttp="-999", blend=7, k="5.475"),
    dict(index=24, name="R507A", file="R507A", eos="Lemmon-IJT-2003",
         paper="Lemmon, Int. J. Thermophys. 24 (2003) 991",
         Tc="619.0", Pc="538.8", vc="0.03253", R="0.10859", b="0.006976",
         Ttp="-999", blend=0, k="5.475"),
    dict(index=27, name="R1234yf_MH", file="R1234yf", eos="Richter-JCED-2011",
         paper="Richter, McLinden and Lemmon, J. Chem. Eng. Data 56 (2011) "
               "3254",
         Tc="662.13", Pc="490.5175", vc="0.033511", R="0.09408",
         b="0.00268939", Ttp="396.0", blend=0, k="5.475",
         transport=((2, 700, 360), (2, 700, 360))),
]
SAT_WEIGHT = 3  # of the saturated vapour among the P(T, v) rows
# Of the saturated vapour at the latent heat's volume; more for a
# pseudo-pure blend, whose vapour pressure is fitted without its slope.
HFG_WEIGHT = 3
HFG_WEIGHT_PSEUDO = 10
CV0_WEIGHT = 1  # of the cv0 rows against the relative P(T, v) errors
ISOBAR_WEIGHT = 4  # of the relative isobaric h and s differences
ISOBAR_V_WEIGHT = 4  # of the relative volume errors on those isobars
# Isobars of the fit: the dew pressures at these fractions of Tc.
ISOBAR_DEW_FRACTIONS = ("0.5", "0.6", "0.7", "0.8", "0.9", "0.95")
# S6 of the log10 vapour-pressure form, as ratios to Tc.
S6_RATIOS = ("1.0165", "1.03", "1.06", "1.1", "1.2", "1.4")
CALIBRATION = 2  # R12: fitted only to compare with its published record
# Blends whose record carries the blend-file format number in QQ[0].
FORMAT_400 = (21, 22, 23)

# Bounds of the checks against the reference (fractions).
BOUNDS = dict(psat=0.005, rho_f=0.005, hfg=0.01, v_low=0.005, v_high=0.02,
              dh=0.01, ds=0.01, dew_kept=0.017)


def mpf(x):
    return mp.mpf(x)


# --- The Martin-Hou equation in English units, on a record (list of 66).

class MH:
    def __init__(self, q, index):
        self.q, self.index = q, index
        self.Tc, self.Pc, self.vc = q[42], q[41], q[43]
        self.blend = q[45] > 0.001

    def _common(self, T, v):
        q = self.q
        d = max(mpf("1e-5"), min(mpf("1e12"), v - q[15]))
        e = mp.exp(-q[31] * T / self.Tc)
        return d, e

    def _sixth(self, v, limit):
        q = self.q
        av = q[32] * v
        if av == 0 or abs(av) > limit:
            return None
        E = mp.exp(av)
        return E

    def pressure(self, T, v):
        q = self.q
        d, e = self._common(T, v)
        P = q[14] * T / d
        for i in range(2, 6):
            j = 16 + 3 * (i - 2)
            P += (q[j] + q[j + 1] * T + q[j + 2] * e) / d ** i
        E = self._sixth(v, 30)
        if E is not None:
            P += (q[28] + q[29] * T + q[30] * e) / (E * (1 + q[33] * E))
        return P

    def dpdv(self, T, v):
        q = self.q
        d, e = self._common(T, v)
        r = -q[14] * T / d ** 2
        for i in range(2, 6):
            j = 16 + 3 * (i - 2)
            r -= i * (q[j] + q[j + 1] * T + q[j + 2] * e) / d ** (i + 1)
        E = self._sixth(v, 25)
        if E is not None:
            a, c = q[32], q[33]
            E2 = mp.exp(2 * a * v)
            r += (q[28] + q[29] * T + q[30] * e) * (
                -(a * E + 2 * a * c * E2) / (E + c * E2) ** 2)
        return r

    def _i6(self, v, limit):
        q = self.q
        E = self._sixth(v, limit)
        if E is None or q[33] == 0:
            return mpf(0)
        L = q[33] * mp.log(1 / (E * q[33]) + 1)
        return (1 / q[32]) * (1 / E - L)

    def enthalpy(self, P, v, T):
        q = self.q
        d, e = self._common(T, v)
        I6 = self._i6(v, 30)
        h = (q[34] * T + q[35] * T ** 2 / 2 + q[36] * T ** 3 / 3 +
             q[37] * T ** 4 / 4 - q[38] / T + J * P * v)
        h += J * (q[16] / d + q[19] / (2 * d ** 2) + q[22] / (3 * d ** 3) +
                  q[25] / (4 * d ** 4) + q[28] * I6)
        h += J * e * (1 + q[31] * T / self.Tc) * (
            q[18] / d + q[21] / (2 * d ** 2) + q[24] / (3 * d ** 3) +
            q[27] / (4 * d ** 4) + q[30] * I6)
        return h + q[39]

    def entropy(self, T, v):
        q = self.q
        d, e = self._common(T, v)
        I6 = self._i6(v, 18)
        s = (q[34] * mp.log(T) + q[35] * T + q[36] * T ** 2 / 2 +
             q[37] * T ** 3 / 3 - q[38] / (2 * T ** 2) + J * q[14] * mp.log(d))
        s -= J * (q[17] / d + q[20] / (2 * d ** 2) + q[23] / (3 * d ** 3) +
                  q[26] / (4 * d ** 4) + q[29] * I6)
        s += J * (q[31] / self.Tc) * e * (
            q[18] / d + q[21] / (2 * d ** 2) + q[24] / (3 * d ** 3) +
            q[27] / (4 * d ** 4) + q[30] * I6)
        return s + q[40]

    def psat(self, T):
        q = self.q
        S = q[8:14]
        if self.index <= 8:
            lp = S[0] + S[1] / T + S[2] * mp.log10(T) + S[3] * T
            if T < S[5]:
                lp += S[4] * ((S[5] - T) / T) * mp.log10(S[5] - T)
            return mp.exp(mpf("2.302585093") * lp)
        x = 1 - T / self.Tc
        xp = x ** mpf(1.5) if x > 0 else mpf(0)
        return mp.exp(S[0] / T + S[1] + S[2] * T + S[3] * xp + S[4] * T ** 2)

    def pdew(self, T):
        W = self.q[48:53]
        x = 1 - T / self.Tc
        xp = x ** mpf(1.5) if x > 0 else mpf(0)
        return mp.exp(W[0] / T + W[1] + W[2] * T + W[3] * xp + W[4] * T ** 2)

    def rho_f(self, T):
        D = self.q[1:8]
        x = max(1 - T / self.Tc, mpf("1e-6"))
        t = mp.cbrt(x)
        return (D[0] + D[1] * t + D[2] * t ** 2 + D[3] * x + D[4] * t ** 4 +
                D[5] * mp.sqrt(x) + D[6] * x ** 2)

    def _volume_newton(self, T, P, Z0):
        q = self.q
        Zc = self.Pc * self.vc / (q[14] * self.Tc)
        if P <= 0:
            P = mpf(1)
        v = q[14] * T * Z0 / P
        vstart = v
        tol = 2e-5 * P if P > 1 else 1e-5 * vstart
        n = 0
        while True:
            n += 1
            f = self.pressure(T, v) - P
            slope = self.dpdv(T, v)
            step = f / slope
            vnew = v - step
            while vnew < 1e-6 and v > 0 and step > 1e-10:
                step /= 2
                vnew = v - step
            Z = P * vnew / (q[14] * T)
            if Z < 0.9 * Zc:
                vnew = Zc * q[14] * T / P
            err = abs(f)
            v = vnew
            if (err < tol and slope > 0) or Z < 0.05:
                v, err = 0.9 * vstart, 1
            if not (err >= tol and n <= 50):
                return v, n

    def volume(self, T, P):
        vf = 1 / self.rho_f(T)
        if P - self.psat(T) > 1e-5 and T < self.Tc:
            return vf
        v, n = self._volume_newton(T, P, mpf(1))
        if n <= 50:
            return v
        v, n = self._volume_newton(T, P, mpf("0.4"))
        if n <= 50:
            return v
        # The engine's corresponding-states estimate (its error 210 further
        # than 5 % from Tc).
        if abs(T / self.Tc - 1) > 0.05:
            raise ValueError("no vapour volume at %s R, %s psia" % (T, P))
        return (self.Pc / P) * self.vc * (T / self.Tc)

    def hfg(self, T, vg, vf, Ps):
        q = self.q
        if round(q[45]) >= 1 and abs(T - self.Tc) > 1:
            y = mp.cbrt(1 - T / self.Tc) - q[56]
            h = sum(q[57 + i] * y ** i for i in range(5))
            return max(h, mpf(0))
        S = q[8:14]
        if self.index <= 8:
            w = S[5] * mp.log(S[5] - T) / mpf("2.302585093") if S[5] - T > 0 \
                else 0
            dlnp = (-mpf("2.302585093") * (S[1] + S[4] * w) / T ** 2 +
                    (S[2] - S[4]) / T + mpf("2.302585093") * S[3])
        else:
            tau = 1 - T / self.Tc
            if tau <= 0:
                tau = mpf("1e-6")
            dlnp = (-S[0] / T ** 2 + S[2] - mpf(1.5) * S[3] * mp.sqrt(tau) /
                    self.Tc + 2 * S[4] * T)
        return J * T * (vg - vf) * Ps * dlnp

    def liquid_hs(self, T):
        """h and s of the saturated (bubble) liquid at T, as the engine
        forms them: the vapour at the bubble pressure less the latent
        heat."""
        Ps = self.psat(T)
        vg = self.volume(T, Ps)
        hfg = self.hfg(T, vg, 1 / self.rho_f(T), Ps)
        return (self.enthalpy(Ps, vg, T) - hfg,
                self.entropy(T, vg) - hfg / T)


# --- Linear least squares with equality constraints.

def least_squares(rows, targets, weights, cons=(), con_targets=()):
    """x minimising sum (w (a.x - y))^2 subject to c.x = z: the normal
    equations with Lagrange multipliers, columns scaled to 1."""
    n = len(rows[0])
    scale = [max(abs(r[j]) for r in rows + list(cons)) or 1
             for j in range(n)]
    m = len(cons)
    K = mp.zeros(n + m, n + m)
    rhs = mp.zeros(n + m, 1)
    for r, y, w in zip(rows, targets, weights):
        a = [r[j] / scale[j] * w for j in range(n)]
        for i in range(n):
            rhs[i] += a[i] * y * w
            for j in range(n):
                K[i, j] += a[i] * a[j]
    for k, (c, z) in enumerate(zip(cons, con_targets)):
        for j in range(n):
            K[n + k, j] = K[j, n + k] = c[j] / scale[j]
        rhs[n + k] = z
    x = mp.lu_solve(K, rhs)
    return [x[j] / scale[j] for j in range(n)]


def grid(lo, hi, n):
    return [lo + (hi - lo) * i / (n - 1) for i in range(n)]


# --- The reference side.

class Reference:
    def __init__(self, spec, data_dir):
        self.spec = spec
        self.f = Fluid(load(data_dir, spec["file"], spec["eos"]))
        self.anc = ancillaries(data_dir, spec["file"])
        self.pseudo = "pL" in self.anc
        self.TcK = mpf(spec["Tc"]) / mpf("1.8")
        lows = [mpf("0.45") * self.TcK]
        if mpf(spec["Ttp"]) > 0:
            lows.append(mpf(spec["Ttp"]) / mpf("1.8"))
        if self.pseudo:
            lows.append(mpf(self.anc["pL"]["Tmin"]))
        self.T_low = max(lows)
        self.T_top = min(self.TcK, self.f.Tc) * mpf("0.99")

    def anc_value(self, kind, T):
        return ancillary(self.anc[kind], T, self.f.M)

    def saturation(self, T):
        """P' (bubble), P'' (dew) kPa, the saturated liquid's and vapour's
        reduced densities at T K."""
        f = self.f
        if self.pseudo:
            Pb, Pd = self.anc_value("pL", T), self.anc_value("pV", T)
            dl = f.delta_of(T, Pb, self.anc_value("rhoL", T))
            dv = f.delta_of(T, Pd, self.anc_value("rhoV", T))
            return Pb, Pd, dl, dv
        dl, dv = f.saturation(T, *self.start(T))
        P = f.p(T, dv)
        return P, P, dl, dv

    def start(self, T):
        """Start densities kg/m3 of the phase equilibrium at T: the
        ancillaries within their range, below it the equilibrium followed
        down from their lowest temperature in steps of 2 K."""
        T_min = mpf(self.anc["rhoL"]["Tmin"])
        if T >= T_min:
            return self.anc_value("rhoL", T), self.anc_value("rhoV", T)
        if not hasattr(self, "chain"):
            self.chain = []
            t = T_min
            rho = (self.anc_value("rhoL", t), self.anc_value("rhoV", t))
            while t > self.T_low - 2:
                dl, dv = self.f.saturation(t, *rho)
                rho = (dl * self.f.rho_crit, dv * self.f.rho_crit)
                self.chain.append((t, rho))
                t -= 2
        return min(self.chain, key=lambda c: abs(c[0] - T))[1]

    def vapour_delta(self, T, P):
        """The vapour (or gas) root at T K, P kPa, from the ideal gas."""
        return self.f.delta_of(T, P, P / (self.f.R * T))


def to_english_T(T):
    return T * mpf("1.8")


def fit_record(spec, ref):
    """The record of `spec` as 66 + 16 + 16 Python floats."""
    q = [mpf(0)] * 66
    Tc, Pc, vc = mpf(spec["Tc"]), mpf(spec["Pc"]), mpf(spec["vc"])
    R, b, k = mpf(spec["R"]), mpf(spec["b"]), mpf(spec["k"])
    q[14], q[15], q[31] = R, b, k
    q[41], q[42], q[43], q[44], q[45] = Pc, Tc, vc, mpf(spec["Ttp"]), \
        spec["blend"]
    blend = spec["blend"] > 0
    if blend:
        q[53], q[55] = 0, 1
        if spec["index"] in FORMAT_400:
            q[0] = 400
    if "sixth" in spec:
        A6, B6, C6, alpha, cp = [mpf(x) for x in spec["sixth"]]
        q[28], q[29], q[30], q[32], q[33] = A6, B6, C6, alpha, cp
    f = ref.f

    # Saturation of the reference on the fitting grid.
    sat = []
    for T in grid(ref.T_low, ref.T_top, 36):
        Pb, Pd, dl, dv = ref.saturation(T)
        sat.append((T, Pb, Pd, dl, dv))

    # Vapour pressures: log10 form for indexes up to 8, else ln form; on
    # the pressures and, for a pure fluid, on their slope (Clapeyron's
    # equation of the reference), which the latent heat takes from them.
    def pressure_fit(which, S6=None):
        rows, ys, ws = [], [], []
        for T, Pb, Pd, dl, dv in sat:
            TR = to_english_T(T)
            P = (Pb if which == "bubble" else Pd) / KPA_PER_PSIA
            x = 1 - TR / Tc
            slope = None
            if not ref.pseudo:
                slope = (f.h(T, dv) - f.h(T, dl)) / (
                    T * (1 / dv - 1 / dl) / f.rho_crit * Pb) / mpf("1.8")
            if spec["index"] <= 8:
                # S5's term with S6 a little above Tc, as in R11's record.
                u = S6 - TR
                rows.append([mpf(1), 1 / TR, mp.log10(TR), TR,
                             u / TR * mp.log10(u)])
                ys.append(mp.log10(P))
                ws.append(mp.log(10))
                if slope is not None:
                    rows.append([mpf(0), -1 / TR ** 2, 1 / (TR * mp.log(10)),
                                 mpf(1), -S6 / TR ** 2 * mp.log10(u) -
                                 1 / (TR * mp.log(10))])
                    ys.append(slope / mp.log(10))
                    ws.append(mp.log(10) / slope)
            else:
                rows.append([1 / TR, mpf(1), TR, x ** mpf(1.5), TR ** 2])
                ys.append(mp.log(P))
                ws.append(1)
                if slope is not None:
                    rows.append([-1 / TR ** 2, mpf(0), mpf(1),
                                 -mpf(1.5) * mp.sqrt(x) / Tc, 2 * TR])
                    ys.append(slope)
                    ws.append(1 / slope)
        x = least_squares(rows, ys, ws)
        return x, sum((w * (sum(a * c for a, c in zip(row, x)) - y)) ** 2
                      for row, y, w in zip(rows, ys, ws))

    if "S" in spec:
        q[8:14] = [mpf(x) for x in spec["S"]]
    elif spec["index"] <= 8:
        # S6 a little above Tc (R11's record has 1.0165 Tc): the one of
        # these that fits best.
        fits = [(pressure_fit("bubble", Tc * mpf(r)), Tc * mpf(r))
                for r in S6_RATIOS]
        (S, _), q[13] = min(fits, key=lambda fit: fit[0][1])
        q[8:13] = S
    else:
        q[8:13] = pressure_fit("bubble")[0]
    if blend:
        if "W" in spec:
            q[48:53] = [mpf(x) for x in spec["W"]]
        else:
            q[48:53] = pressure_fit("dew")[0]

    # Saturated-liquid density with D1 = 1/vc.
    q[1] = 1 / vc
    rows, ys, ws = [], [], []
    for T, Pb, Pd, dl, dv in sat:
        TR = to_english_T(T)
        rho = dl * f.rho_crit / KGM3_PER_LBFT3
        x = 1 - TR / Tc
        t = mp.cbrt(x)
        rows.append([t, t ** 2, x, t ** 4, mp.sqrt(x), x ** 2])
        ys.append(rho - q[1])
        ws.append(1 / rho)
    q[2:8] = least_squares(rows, ys, ws)

    # A blend's latent heat: L0..L4 in y = (1 - T/Tc)^(1/3), y0 = 0.
    if blend:
        if "L" in spec:
            q[57:62] = [mpf(x) for x in spec["L"]]
        else:
            rows, ys, ws = [], [], []
            for T, Pb, Pd, dl, dv in sat:
                hfg = (f.h(T, dv) - f.h(T, dl)) / KJKG_PER_BTULB
                y = mp.cbrt(1 - to_english_T(T) / Tc)
                rows.append([y ** i for i in range(5)])
                ys.append(hfg)
                ws.append(1 / hfg)
            q[57:62] = least_squares(rows, ys, ws)

    # A2..C5 and the ideal part's a, b0, c, d, f together, as one linear
    # least-squares problem: P(T, v) of vapour and supercritical states
    # (relative volume errors) and its slope (dP/dT)_v, cv0 = cp0 - R,
    # and the enthalpy and entropy differences along isobars (relative
    # errors), with P = Pc, dP/dv = 0 and d2P/dv2 = 0 at (Tc, vc). The
    # record's h and s at (T, P) are taken to first order about the
    # reference volume, so the rows stay linear in the coefficients.
    e_of = lambda TR: mp.exp(-k * TR / Tc)  # noqa: E731
    n_terms = 12

    def basis(TR, d, order=0):
        e = e_of(TR)
        out = []
        for i in range(2, 6):
            factor = [1, -i, i * (i + 1)][order] / d ** (i + order)
            out += [factor, TR * factor, e * factor]
        return out + [mpf(0)] * 5

    def six(TR, v, order=0):
        if q[32] == 0:
            return mpf(0)
        G = mp.exp(-q[32] * v)  # c' = 0 in every record with a sixth term
        return (q[28] + q[29] * TR + q[30] * e_of(TR)) * G * \
            (-q[32]) ** order

    def six_t(TR, v):
        if q[32] == 0:
            return mpf(0)
        return (q[29] - q[30] * k / Tc * e_of(TR)) * mp.exp(-q[32] * v)

    # The part of h and s that no fitted coefficient carries (the gas
    # term and the table's sixth term).
    fixed = MH(list(q), spec["index"])

    def h_row(TR, v):
        """h at (T, v) with the record's own P there: row and rest."""
        d = v - b
        e = e_of(TR)
        P_row = basis(TR, d)
        row = []
        for i in range(2, 6):
            m = 1 / ((i - 1) * d ** (i - 1))
            j = 3 * (i - 2)
            row += [J * (v * P_row[j] + m), J * v * P_row[j + 1],
                    J * (v * P_row[j + 2] + e * (1 + k * TR / Tc) * m)]
        row += [TR, TR ** 2 / 2, TR ** 3 / 3, TR ** 4 / 4, -1 / TR]
        return row, fixed.enthalpy(fixed.pressure(TR, v), v, TR)

    def s_row(TR, v):
        d = v - b
        e = e_of(TR)
        row = []
        for i in range(2, 6):
            m = 1 / ((i - 1) * d ** (i - 1))
            row += [mpf(0), -J * m, J * k / Tc * e * m]
        row += [mp.log(TR), TR, TR ** 2 / 2, TR ** 3 / 3, -1 / (2 * TR ** 2)]
        return row, fixed.entropy(TR, v)

    rows, ys, ws = [], [], []
    for T in grid(ref.T_low, mpf("1.6") * ref.TcK, 40):
        if T < f.Tc:
            top = ref.saturation(min(T, ref.T_top))[3]
        else:
            top = mpf(1)
        for j in range(14):
            delta = top * mpf("0.004") ** (mpf(13 - j) / 13)
            P = f.p(T, delta)
            slope = f.dp_drho(T, delta) * delta * f.rho_crit
            TR = to_english_T(T)
            v = 1 / (delta * f.rho_crit / KGM3_PER_LBFT3)
            d = v - b
            Ppsia = P / KPA_PER_PSIA
            rows.append(basis(TR, d))
            ys.append(Ppsia - R * TR / d - six(TR, v))
            ws.append(KPA_PER_PSIA / max(slope, mpf("0.02") * P) *
                      (SAT_WEIGHT if j == 13 and T < f.Tc else 1))
            # The slope (dP/dT)_v too, which the enthalpy and entropy
            # take from the fit.
            r = f.residual(f.Tc / T, delta)
            dpdt = delta * f.rho_crit * f.R * (
                1 + delta * r["d"] - delta * f.Tc / T * r["dt"]) / (
                KPA_PER_PSIA * mpf("1.8"))
            e = e_of(TR)
            rows.append(sum(([mpf(0), 1 / d ** i, -k / Tc * e / d ** i]
                             for i in range(2, 6)), []) + [mpf(0)] * 5)
            ys.append(dpdt - R / d - six_t(TR, v))
            ws.append(1 / dpdt)
        # Ideal gas: cv0 = a + b0 T + c T^2 + d T^3 + f/T^2 [Btu/lb-R].
        TR = to_english_T(T)
        cv0 = f.cv0(T) / KJKGK_PER_BTULBR
        rows.append([mpf(0)] * n_terms + [mpf(1), TR, TR ** 2, TR ** 3,
                                          1 / TR ** 2])
        ys.append(cv0)
        ws.append(CV0_WEIGHT / cv0)

    # Isobars from just above the dew line to 1.4 Tc, and supercritical
    # ones at Pc and 1.5 Pc; differences from each isobar's first state.
    isobars = []
    for frac in ISOBAR_DEW_FRACTIONS:
        T_dew = max(mpf(frac) * ref.TcK, ref.T_low)
        T_end = mpf("1.4") * ref.TcK
        isobars.append((ref.saturation(T_dew)[1],
                        [T_dew + (T_end - T_dew) * s for s in
                         grid(mpf("0.01"), mpf(1), 12)]))
    for ratio in ("1", "1.5"):
        isobars.append((mpf(spec["Pc"]) * mpf(ratio) * KPA_PER_PSIA,
                        grid(mpf("1.05") * ref.TcK, mpf("1.55") * ref.TcK,
                             10)))
    for P, temps in isobars:
        Ppsia = P / KPA_PER_PSIA
        states = []
        for T in temps:
            delta = ref.vapour_delta(T, P)
            TR = to_english_T(T)
            rho = delta * f.rho_crit
            v = KGM3_PER_LBFT3 / rho
            # The reference's (dP/dT)_v and (dP/dv)_T, psia, R, ft3/lb.
            r = f.residual(f.Tc / T, delta)
            pt = rho * f.R * (1 + delta * r["d"] - delta * f.Tc / T *
                              r["dt"]) / (KPA_PER_PSIA * mpf("1.8"))
            pv = -f.dp_drho(T, delta) * rho ** 2 / (
                KPA_PER_PSIA * KGM3_PER_LBFT3)
            P_row = basis(TR, v - b)
            P_rest = R * TR / (v - b) + six(TR, v)
            rows.append(P_row)
            ys.append(Ppsia - P_rest)
            ws.append(ISOBAR_V_WEIGHT / (-pv * v))
            hr, hc = h_row(TR, v)
            sr, sc = s_row(TR, v)
            gh = J * (TR * pt + v * pv) / pv
            gs = J * pt / pv
            hr = [x - gh * y for x, y in zip(hr, P_row)]
            hc -= gh * (P_rest - Ppsia)
            sr = [x - gs * y for x, y in zip(sr, P_row)]
            sc -= gs * (P_rest - Ppsia)
            states.append((hr, hc, f.h(T, delta) / KJKG_PER_BTULB,
                           sr, sc, f.s(T, delta) / KJKGK_PER_BTULBR))
        h0r, h0c, h0, s0r, s0c, s0 = states[0]
        for hr, hc, h, sr, sc, s in states[1:]:
            rows.append([x - y for x, y in zip(hr, h0r)])
            ys.append(h - h0 - (hc - h0c))
            ws.append(ISOBAR_WEIGHT / abs(h - h0))
            rows.append([x - y for x, y in zip(sr, s0r)])
            ys.append(s - s0 - (sc - s0c))
            ws.append(ISOBAR_WEIGHT / abs(s - s0))

    # The saturated vapour at the volume that gives the reference's
    # latent heat through the record's own Clapeyron equation (its vapour
    # pressure and liquid density are fitted above).
    if not (blend and round(q[45]) >= 1):
        mh = MH(list(q), spec["index"])
        for T, Pb, Pd, dl, dv in sat:
            TR = to_english_T(T)
            Ps = mh.psat(TR)
            vf = 1 / mh.rho_f(TR)
            per_volume = mh.hfg(TR, vf + 1, vf, Ps)
            hfg = (f.h(T, dv) - f.h(T, dl)) / KJKG_PER_BTULB
            v = vf + hfg / per_volume
            slope = f.dp_drho(T, dv) * dv * f.rho_crit
            rows.append(basis(TR, v - b))
            ys.append(Ps - R * TR / (v - b) - six(TR, v))
            ws.append((HFG_WEIGHT_PSEUDO if ref.pseudo else HFG_WEIGHT) *
                      KPA_PER_PSIA / slope)

    dc = vc - b
    cons = [basis(Tc, dc), basis(Tc, dc, 1), basis(Tc, dc, 2)]
    con_targets = [Pc - R * Tc / dc - six(Tc, vc),
                   R * Tc / dc ** 2 - six(Tc, vc, 1),
                   -2 * R * Tc / dc ** 3 - six(Tc, vc, 2)]
    x = least_squares(rows, ys, ws, cons, con_targets)
    q[16:28] = x[:n_terms]
    q[34:39] = x[n_terms:]

    # Stored as doubles; X and Y from the stored values.
    q = [mpf(float(x)) for x in q]
    mh = MH(q, spec["index"])
    if Tc > T_ZERO:
        T0 = T_ZERO
    else:
        T0 = mp.findroot(lambda T: mh.psat(T) - P_ATM, Tc * mpf("0.7"))
    h0, s0 = mh.liquid_hs(T0)
    q[39], q[40] = mpf(float(-h0)), mpf(float(-s0))

    vis = [0.0] * 16
    con = [0.0] * 16
    if "vis" in spec:
        vis[:13], con[:13] = list(spec["vis"]), list(spec["con"])
    elif "transport" in spec:
        (vcode, vgas, vliq), (ccode, cgas, cliq) = spec["transport"]
        vis[:9] = [vcode, -1, vgas, 0, 0, 0, 0, -1, vliq]
        con[:9] = [ccode, -1, cgas, 0, 0, 0, 0, -1, cliq]
    return [float(x) for x in q], [float(x) for x in vis], \
        [float(x) for x in con]


# --- Reference rows.

def reference_rows(spec, ref):
    """The saturation and single-phase rows of the CSV."""
    f = ref.f
    name = spec["name"]
    out = []
    sat_T = grid(ref.T_low, mpf("0.98") * ref.TcK, 8)
    for T in sat_T:
        Pb, Pd, dl, dv = ref.saturation(T)
        hfg = f.h(T, dv) - f.h(T, dl)
        out.append(("sat", name, T, Pb, Pd, dl * f.rho_crit, dv * f.rho_crit,
                    hfg))
    # Isobars from the dew line at 0.6, 0.75 and 0.9 Tc to 1.3 Tc, and the
    # critical pressure above Tc.
    isobars = []
    for frac in ("0.6", "0.75", "0.9"):
        T_dew = max(mpf(frac) * ref.TcK, ref.T_low)
        P = ref.saturation(T_dew)[1]
        T_end = mpf("1.3") * ref.TcK
        isobars.append((P, [T_dew + (T_end - T_dew) * mpf(s) for s in
                            ("0.02", "0.1", "0.25", "0.45", "0.7", "1")]))
    isobars.append((mpf(spec["Pc"]) * KPA_PER_PSIA,
                    [ref.TcK * mpf(s) for s in ("1.1", "1.2", "1.3",
                                                "1.45")]))
    for P, temps in isobars:
        for T in temps:
            p = f.props(T, ref.vapour_delta(T, P))
            out.append(("state", name, T, P, p["rho"], p["h"], p["s"],
                        p["cp"], p["cv"], p["w"], p["Z"], p["f"]))
    # Single states given in R and psia, as the English tables list them.
    for TR, Ppsia in spec.get("states", ()):
        T, P = mpf(TR) / mpf("1.8"), mpf(Ppsia) * KPA_PER_PSIA
        p = f.props(T, ref.vapour_delta(T, P))
        out.append(("state", name, T, P, p["rho"], p["h"], p["s"], p["cp"],
                    p["cv"], p["w"], p["Z"], p["f"]))
    return out


def cycle_rows(ref):
    """An ideal vapour-compression cycle of R134a: saturated vapour at
    263.15 K compressed isentropically to the saturation pressure at
    313.15 K, saturated liquid there, throttled."""
    f = ref.f
    T_evap, T_cond = mpf("263.15"), mpf("313.15")
    Pe, _, le, ve = ref.saturation(T_evap)
    Pc, _, lc, vc = ref.saturation(T_cond)
    s1 = f.s(T_evap, ve)
    T2, d2 = f.state_of(Pc, f.s, s1, mpf(320), 45)
    h3 = f.h(T_cond, lc)
    h_liq, h_vap = f.h(T_evap, le), f.h(T_evap, ve)
    x4 = (h3 - h_liq) / (h_vap - h_liq)
    s4 = f.s(T_evap, le) + x4 * (f.s(T_evap, ve) - f.s(T_evap, le))
    rho4 = 1 / (1 / (le * f.rho_crit) + x4 * (1 / (ve * f.rho_crit) -
                                            1 / (le * f.rho_crit)))
    return [("cycle", "R134a_MH", 1, T_evap, Pe, ve * f.rho_crit,
             f.h(T_evap, ve), s1, 1),
            ("cycle", "R134a_MH", 2, T2, Pc, d2 * f.rho_crit, f.h(T2, d2),
             f.s(T2, d2), 100),
            ("cycle", "R134a_MH", 3, T_cond, Pc, lc * f.rho_crit, h3,
             f.s(T_cond, lc), 0),
            ("cycle", "R134a_MH", 4, T_evap, Pe, rho4, h3, s4, x4)]


# --- The checks the tests make, here for the statistics and refusals.

def check(spec, q, rows):
    """The largest deviation of each kind (fractions) and the bounds
    missed."""
    mh = MH(q, spec["index"])
    worst = dict.fromkeys(("psat", "pdew", "rho_f", "hfg", "v_low", "v_high",
                           "dh", "ds"), mpf(0))

    def note(kind, value, expected):
        dev = abs(value / expected - 1)
        worst[kind] = max(worst[kind], dev)

    isobar = {}
    for r in rows:
        if r[0] == "sat":
            _, _, T, Pb, Pd, rl, rv, hfg = r
            TR = to_english_T(T)
            Ps = mh.psat(TR)
            note("psat", Ps, Pb / KPA_PER_PSIA)
            if mh.blend:
                note("pdew", mh.pdew(TR), Pd / KPA_PER_PSIA)
            note("rho_f", mh.rho_f(TR), rl / KGM3_PER_LBFT3)
            vg = mh.volume(TR, Ps)
            note("hfg", mh.hfg(TR, vg, 1 / mh.rho_f(TR), Ps),
                 hfg / KJKG_PER_BTULB)
        else:
            _, _, T, P, rho, h, s = r[:7]
            TR, Pp = to_english_T(T), P / KPA_PER_PSIA
            v = mh.volume(TR, Pp)
            rho_e = rho / KGM3_PER_LBFT3
            if rho_e * mh.vc < mpf("0.5"):
                note("v_low", v, 1 / rho_e)
            elif rho_e * mh.vc <= 1:
                note("v_high", v, 1 / rho_e)
            hm, sm = mh.enthalpy(Pp, v, TR), mh.entropy(TR, v)
            if P not in isobar:
                isobar[P] = (hm, sm, h, s)
                continue
            h0, s0, hr0, sr0 = isobar[P]
            note("dh", hm - h0, (h - hr0) / KJKG_PER_BTULB)
            note("ds", sm - s0, (s - sr0) / KJKGK_PER_BTULBR)
    bounds = dict(BOUNDS)
    bounds["pdew"] = BOUNDS["dew_kept"] if "W" in spec else BOUNDS["psat"]
    missed = [kind for kind in worst if worst[kind] > bounds[kind]]
    return worst, missed


# --- Output.

def number(x):
    text = repr(float(x))
    return text if ("e" in text or "." in text) else text + ".0"


def record_text(name, q, vis, con):
    def block(values):
        items = [number(x) + "L" for x in values]
        lines, line = [], "     "
        for item in items:
            if len(line) + len(item) + 2 > 78:
                lines.append(line.rstrip())
                line = "     "
            line += " " + item + ","
        lines.append(line.rstrip())
        return "\n".join(lines)
    return "    {%s,\n     {{\n%s\n     }},\n     {{\n%s\n     }},\n" \
        "     {{\n%s\n     }}},\n" % (name, block(q), block(vis), block(con))


HEADER = """// %s - written by tools/martin-hou-fit.py
// (python3-mpmath %s); do not edit. Martin-Hou records fitted to the
// reference equations of state of shared/data/coolprop-fluids (MIT
// licence, see its LICENSE):
%s//
// Each entry: the fluid index, QQ[0..65], VisCoef[0..15], ConCoef[0..15]
// (English units; the meaning of each entry is in MartinHouKernels.h).
"""


def main():
    data_dir, repo = sys.argv[1], sys.argv[2]
    csv = []
    records = []
    report = []
    for spec in FLUIDS:
        ref = Reference(spec, data_dir)
        q, vis, con = fit_record(spec, ref)
        rows = reference_rows(spec, ref)
        csv += rows
        if spec["index"] == 9:
            csv += cycle_rows(ref)
        worst, missed = check(spec, [mpf(x) for x in q], rows)
        records.append((spec, q, vis, con, missed))
        report.append("%-11s %s  missed: %s" % (
            spec["name"], "  ".join("%s %.3f%%" % (k, 100 * float(v))
                                    for k, v in worst.items()),
            ", ".join(missed) or "none"))
        print(report[-1], flush=True)

    def citations(specs):
        out = ""
        for s in specs:
            words = ("%s (%d): %s, %s." % (s["name"], s["index"], s["eos"],
                                           s["paper"])).split()
            line = "//  "
            for word in words:
                if len(line) + len(word) + 1 > 78:
                    out += line + "\n"
                    line = "//    "
                line += " " + word
            out += line + "\n"
        return out

    kept = [r for r in records if r[0]["index"] != CALIBRATION and not r[4]]
    text = HEADER % ("MartinHouRecords.inc", mp.__version__,
                     citations([r[0] for r in kept]))
    text += "\n".join(record_text(str(r[0]["index"]), r[1], r[2], r[3])
                      for r in kept)
    open(os.path.join(repo, "src/properties/martinhou/MartinHouRecords.inc"),
         "w").write(text)
    cal = next(r for r in records if r[0]["index"] == CALIBRATION)
    text = HEADER % ("R12FittedRecord.inc", mp.__version__,
                     citations([cal[0]]))
    text += record_text("2", cal[1], cal[2], cal[3])
    data = os.path.join(repo, "tests/properties/martinhou/data")
    os.makedirs(data, exist_ok=True)
    open(os.path.join(data, "R12FittedRecord.inc"), "w").write(text)

    lines = [
        "# Reference values of the Martin-Hou records, from the equations of",
        "# state of shared/data/coolprop-fluids that each record is fitted to",
        "# (the citations are in src/properties/martinhou/MartinHouRecords.inc;",
        "# R12: Marx et al. 1992), written by tools/martin-hou-fit.py with",
        "# python3-mpmath %s. Per unit mass with each file's molar mass; T K," %
        mp.__version__,
        "# P kPa, rho kg/m3, h kJ/kg, s kJ/kg-K, cp and cv kJ/kg-K, w m/s, f",
        "# (fugacity) kPa; h and s on the files' own reference.",
        "# sat,fluid,T,P' (bubble),P'' (dew),rho',rho'',h''-h'",
        "#   pure fluids: the phase equilibrium of the equation; the blends:",
        "#   Lemmon's bubble and dew ancillaries, the densities from the",
        "#   equation at those pressures.",
        "# state,fluid,T,P,rho,h,s,cp,cv,w,Z,f  (vapour and supercritical;",
        "#   R12 also at 659.67 R, 100 psia)",
        "# cycle,fluid,point,T,P,rho,h,s,x  R134a: saturated vapour at",
        "#   263.15 K, isentropic compression to the saturation pressure at",
        "#   313.15 K, saturated liquid there, throttled (x 100: superheated).",
    ]
    for r in csv:
        lines.append(",".join([r[0], r[1]] + [
            mp.nstr(x, 15, min_fixed=-6, max_fixed=12)
            if isinstance(x, mp.mpf) else str(x) for x in r[2:]]))
    open(os.path.join(data, "MartinHouReference.csv"), "w").write(
        "\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
