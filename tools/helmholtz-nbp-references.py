#!/usr/bin/python3
# helmholtz-nbp-references.py - writes tests/properties/helmholtz/fluids/
# data/NbpReferenceStates.csv: h and s of a vapour state and a saturation
# temperature of ethanol (Schroeder et al. 2014), MM (Colonna et al. 2006)
# and R143a (Lemmon and Jacobsen 2000) on the NBP reference (h = s = 0 for
# the saturated liquid at 101.325 kPa), from the terms of shared/data/
# coolprop-fluids with the critical point, molar mass and gas constant our
# fluid classes are given, evaluated with python3-mpmath at 40 digits (the
# phase equilibria by tools/helmholtz-saturation-references.py). Run once
# by hand.
# Usage: tools/helmholtz-nbp-references.py SHARED_DATA_DIR OUT_DIR
import importlib.util
import os
import sys

import mpmath as mp

HERE = os.path.dirname(os.path.abspath(__file__))
spec = importlib.util.spec_from_file_location(
    "saturation", os.path.join(HERE, "helmholtz-saturation-references.py"))
sat = importlib.util.module_from_spec(spec)
spec.loader.exec_module(sat)

mp.mp.dps = 40
P_NBP = mp.mpf("101.325")

# fluid class, file, key, TCC K, reducing density kg/m3, MW, R; the vapour
# state T K, P kPa; the pressure kPa of the saturation temperature.
FLUIDS = [
    ("Ethanol", "Ethanol", "Schroeder-JPCRD-2014", "514.71",
     "5.93*46.06904", "46.06904", "8.314472", "400", "200", "200"),
    ("MM", "MM", "Colonna-FPE-2006", "518.69997204",
     "1.87467076*162.37752", "162.37752", "8.314472", "450", "100", "50"),
    ("R143a", "R143a", "LemmonJacobsen-JPCRD-2000", "345.857",
     "5.12845*84.041", "84.041", "8.314472", "300", "500", "500"),
]


def ideal(eos, Tc):
    """alpha0 - ln delta as a function of tau = Tc/T: the file's tau
    forms with our Tc; its heat capacities in T integrated from T0."""
    parts = []
    for a in eos["alpha0"]:
        kind = a["type"]
        if kind == "IdealGasHelmholtzLead":
            parts.append(lambda tau, a=a: a["a1"] + a["a2"] * tau)
        elif kind == "IdealGasHelmholtzLogTau":
            parts.append(lambda tau, a=a: a["a"] * mp.log(tau))
        elif kind == "IdealGasHelmholtzPlanckEinstein":
            for n, t in zip(a["n"], a["t"]):
                parts.append(lambda tau, n=n, t=t:
                             n * mp.log(1 - mp.exp(-t * tau)))
        elif kind in ("IdealGasHelmholtzCP0Constant",
                      "IdealGasHelmholtzCP0PolyT"):
            cs = ([a["cp_over_R"]] if "cp_over_R" in a else a["c"])
            ts = ([0] if "cp_over_R" in a else a["t"])
            T0 = mp.mpf(a["T0"])
            for c, t in zip(cs, ts):
                parts.append(lambda tau, c=c, t=t, T0=T0:
                             cp_term(mp.mpf(c), mp.mpf(t), T0, Tc / tau))
        elif kind == "IdealGasHelmholtzEnthalpyEntropyOffset":
            continue  # a constant and a tau term: nothing on NBP
        else:
            raise SystemExit("ideal kind %s" % kind)
    return lambda tau: mp.fsum(p(tau) for p in parts)


def cp_term(c, t, T0, T):
    """(1/T) int c T^t dT - int c T^(t-1) dT from T0 to T."""
    if t == 0:
        return c * (T - T0) / T - c * mp.log(T / T0)
    return (c * (T ** (t + 1) - T0 ** (t + 1)) / (t + 1) / T -
            c * (T ** t - T0 ** t) / t)


def r143a_ideal():
    """R143a's published ideal part: its T^0.33 heat capacity as the
    term -16.59105 tau^-0.33."""
    return lambda tau: (-mp.log(tau) + mp.mpf("5.903087") +
                        mp.mpf("7.307253") * tau -
                        mp.mpf("16.59105") * tau ** mp.mpf("-0.33") +
                        mp.mpf("4.4402") *
                        mp.log(1 - mp.exp(-mp.mpf("5.1784408") * tau)) +
                        mp.mpf("3.7515") *
                        mp.log(1 - mp.exp(-mp.mpf("2.3795962") * tau)))


def state_functions(phir, a0, Tc, rhoc, mw, r):
    """h kJ/kg and s kJ/kg-K at T K and rho kg/m3, on the files' zero."""
    R = r / mw

    def h(T, rho):
        tau, delta = Tc / T, rho / rhoc
        a0_t = mp.diff(a0, tau)
        ar_t = mp.diff(lambda t: phir(t, delta)[0], tau)
        ar_d = phir(tau, delta)[1]
        return R * T * (1 + tau * (a0_t + ar_t) + delta * ar_d)

    def s(T, rho):
        tau, delta = Tc / T, rho / rhoc
        a0_t = mp.diff(a0, tau)
        ar_t = mp.diff(lambda t: phir(t, delta)[0], tau)
        return R * (tau * (a0_t + ar_t) - a0(tau) - mp.log(delta) -
                    phir(tau, delta)[0])

    def p(T, rho):
        tau, delta = Tc / T, rho / rhoc
        return rho * R * T * (1 + delta * phir(tau, delta)[1])
    return h, s, p


def rows(data_dir):
    out = []
    for cls, file, key, tc, rc, mw, r, T, P, P_sat in FLUIDS:
        eos, anc = sat.load(data_dir, file, key)
        Tc, rhoc, mw, r = (sat.number(x) for x in (tc, rc, mw, r))
        phir = sat.make_phir(*sat.residual_terms(eos))
        a0 = r143a_ideal() if cls == "R143a" else ideal(eos, Tc)
        h, s, p = state_functions(phir, a0, Tc, rhoc, mw, r)

        def t_sat(P):
            return mp.findroot(
                lambda T: sat.equilibrium(phir, anc, Tc, rhoc, mw, r, T)[0] -
                P, Tc * mp.mpf("0.7"), solver="secant")
        T_nbp = t_sat(P_NBP)
        _, rho_l, _ = sat.equilibrium(phir, anc, Tc, rhoc, mw, r, T_nbp)
        h_ref, s_ref = h(T_nbp, rho_l), s(T_nbp, rho_l)
        T, P = mp.mpf(T), mp.mpf(P)
        # The vapour's density at T and P, from the ideal gas.
        rho = mp.findroot(lambda d: p(T, d) - P, P * mw / (r * T))
        out.append("%s,%s,%s,%s,%s,%s,%s" % (
            cls, mp.nstr(T, 10), mp.nstr(P, 10), mp.nstr(h(T, rho) - h_ref, 15),
            mp.nstr(s(T, rho) - s_ref, 15), P_sat,
            mp.nstr(t_sat(mp.mpf(P_sat)), 15)))
    return out


def main():
    data_dir, out_dir = sys.argv[1], sys.argv[2]
    out = [
        "# h (kJ/kg) and s (kJ/kg-K) of a vapour state (T K, P kPa) on the",
        "# NBP reference, and the saturation temperature T_sat K of the",
        "# equation at P_sat kPa; ethanol Schroeder et al. (2014), MM",
        "# Colonna et al. (2006), R143a Lemmon and Jacobsen (2000), terms of",
        "# shared/data/coolprop-fluids (snapshot ea27c639) with our fluid",
        "# classes' critical points, molar masses and gas constants, python3-",
        "# mpmath at 40 digits. Written by tools/helmholtz-nbp-references.py.",
        "fluid,T,P,h,s,P_sat,T_sat",
    ] + rows(data_dir)
    open(os.path.join(out_dir, "NbpReferenceStates.csv"), "w").write(
        "\n".join(out) + "\n")


main()
