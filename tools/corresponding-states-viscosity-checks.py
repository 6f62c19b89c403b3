#!/usr/bin/python3
# corresponding-states-viscosity-checks.py - writes tests/properties/data/
# RealFluidChecksViscosity.csv: the viscosity of R245fa and R236fa (over
# R134a) and R142b (over propane) by the extended corresponding-states
# model of Huber, Laesecke and Perkins, Ind. Eng. Chem. Res. 42 (2003)
# 3163, evaluated here from the coefficients of shared/data/coolprop-
# fluids (each fluid's TRANSPORT entry of that paper, the reference
# fluid's viscosity and equation of state):
#   eta = eta*(T) + [eta_0(T0, rho0 psi) - eta*_0(T0)] f^(1/2) h^(-2/3)
#         (M/M0)^(1/2),
# eta* Chapman-Enskog with the collision integral of Neufeld et al.
# (1972); T0 = T/f, rho0 = rho h the state of the reference (R134a
# Tillner-Roth and Baehr 1994, propane Lemmon et al. 2009) whose residual
# Helmholtz energy and compressibility factor equal the fluid's (R245fa
# and R142b Lemmon and Span 2006, R236fa Pan et al. 2012); psi = a0 + a1
# rho/rho_r; eta_0 the reference's dilute gas, Rainwater-Friend
# initial-density and residual terms (R134a Huber et al. 2003, propane
# Vogel et al. 1998). python3-mpmath at 30 digits. Run once by hand; the
# test reads only the CSV file.
# Usage: tools/corresponding-states-viscosity-checks.py SHARED_DATA_DIR OUT
import json
import os
import sys

import mpmath as mp

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from helmholtz_terms import Fluid, ancillaries, ancillary, load  # noqa: E402

mp.mp.dps = 30
N_A = mp.mpf("6.02214076e23")
f = mp.mpf

# our name, file, equation, reference (file, equation), tolerance, rows
# (T K, P kPa): liquid, vapour, supercritical. Our R245fa's liquid
# densities lie 9e-6 from those of the file's equation, which the
# viscosity follows.
R134A = ("R134a", "TillnerRoth-JPCRD-1994")
PROPANE = ("n-Propane", "Lemmon-JCED-2009")
FLUIDS = [
    ("R245fa", "R245fa", "Lemmon-JCED-2006", R134A, "2E-5",
     [(260, 500), (300, 1000), (350, 200), (450, 4000)]),
    ("R236fa", "R236FA", "Pan-FPE-2012", R134A, "1E-6",
     [(250, 500), (280, 1000), (330, 100), (420, 4000)]),
    ("R142b", "R142b", "Lemmon-JCED-2006", PROPANE, "2E-5",
     [(250, 500), (300, 1000), (350, 200), (450, 5000)]),
]


def transport(data_dir, file):
    path = os.path.join(data_dir, "coolprop-fluids", file + ".json")
    visc = json.load(open(path))["TRANSPORT"]["viscosity"]
    if isinstance(visc, list):
        visc = next(v for v in visc if v["BibTeX"] == "Huber-IECR-2003")
    return visc


def dilute(M, T, sigma, ek):
    """Chapman-Enskog [Pa s], M kg/mol, sigma m, Neufeld's integral."""
    Ts = T / f(ek)
    omega = (f("1.16145") * Ts ** f("-0.14874") +
             f("0.52487") * mp.exp(f("-0.7732") * Ts) +
             f("2.16178") * mp.exp(f("-2.43787") * Ts))
    return f("26.692e-9") * mp.sqrt(M * 1000 * T) / (
        (f(sigma) * 10 ** 9) ** 2 * omega)


def reference_viscosity(v, T, rhom):
    """The reference's viscosity [Pa s] at T K and rhom mol/m3, and its
    dilute part."""
    dil, rf, ho = v["dilute"], v["initial_density"], v["higher_order"]
    ek, sigma = f(v["epsilon_over_k"]), f(v["sigma_eta"])
    L = mp.log(T / ek)
    omega = mp.exp(mp.fsum(f(a) * L ** t for a, t in zip(dil["a"],
                                                         dil["t"])))
    eta0 = f(dil["C"]) * mp.sqrt(f(dil["molar_mass"]) * 1000 * T) / (
        (sigma * 10 ** 9) ** 2 * omega)
    B = mp.fsum(f(b) * (T / ek) ** f(t) for b, t in zip(rf["b"], rf["t"]))
    eta1 = eta0 * B * N_A * sigma ** 3 * rhom
    tau = f(ho["T_reduce"]) / T
    delta = rhom / f(ho["rhomolar_reduce"])
    res = mp.fsum(f(a) * delta ** d * tau ** f(t)
                  for a, d, t in zip(ho["a"], ho["d1"], ho["t1"]))
    g = mp.fsum(f(g) * tau ** f(h) for g, h in zip(ho["g"], ho["h"])) / (
        mp.fsum(f(p) * tau ** q for p, q in zip(ho["p"], ho["q"])))
    res += f(ho["f"][0]) * delta ** ho["d2"][0] * tau ** ho["t2"][0] * (
        1 / (g - delta) - 1 / g)
    return eta0 + eta1 + res, eta0


def conformal(fl, ref, T, delta):
    """(T0, delta0) of ref where phir and Z equal those of fl at (T, delta),
    from the same reduced state."""
    r = fl.residual(fl.Tc / T, delta)
    alpha, z1 = r[""], delta * r["d"]

    tau0, delta0 = fl.Tc / T, delta
    for _ in range(100):  # Newton's method
        q = ref.residual(tau0, delta0)
        F1, F2 = q[""] - alpha, delta0 * q["d"] - z1
        a, b = q["t"], q["d"]
        c, e = delta0 * q["dt"], q["d"] + delta0 * q["dd"]
        det = a * e - b * c
        dt, dd = (F1 * e - b * F2) / det, (a * F2 - c * F1) / det
        tau0, delta0 = tau0 - dt, delta0 - dd
        if abs(dt) < f("1e-25") * tau0 and abs(dd) < f("1e-25") * delta0:
            return ref.Tc / tau0, delta0
    raise SystemExit("no conformal state at %s K" % mp.nstr(T, 8))


def main():
    data_dir, out = sys.argv[1], sys.argv[2]
    lines = [
        "# Viscosity of R245fa and R236fa (over R134a) and R142b (over",
        "# propane) by the corresponding-states model of Huber, Laesecke and",
        "# Perkins, Ind. Eng. Chem. Res. 42 (2003) 3163, evaluated by",
        "# tools/corresponding-states-viscosity-checks.py (python3-mpmath",
        "# %s, 30 digits) from the coefficients of shared/data/coolprop-"
        % mp.__version__,
        "# fluids (snapshot ea27c639): the fluids' equations (R245fa and",
        "# R142b Lemmon and Span 2006, R236fa Pan et al. 2012), the",
        "# references' (R134a Tillner-Roth and Baehr 1994, propane Lemmon et",
        "# al. 2009) and their viscosities (R134a the same paper, propane",
        "# Vogel et al. 1998). Units: T K, P kPa, viscosity Pa s; tol",
        "# relative. The last column: the conformal temperature T0 and the",
        "# shape factor h.",
        "fluid,property,in1,value1,in2,value2,value,tol,source",
    ]
    for name, file, key, (ref_file, ref_key), tol, rows in FLUIDS:
        ref = Fluid(load(data_dir, ref_file, ref_key))
        ref_visc = transport(data_dir, ref_file)
        fl = Fluid(load(data_dir, file, key))
        anc = ancillaries(data_dir, file)
        m = transport(data_dir, file)
        psi = m["psi"]
        M = fl.M
        for T, P in rows:
            T, P = f(T), f(P)
            if T < fl.Tc:
                p_sat = ancillary(anc["pS" if "pS" in anc else "pV"], T, M)
                start = ancillary(anc["rhoL" if P > p_sat else "rhoV"], T, M)
            else:
                start = fl.rho_crit
            delta = fl.delta_of(T, P, start)
            rhom = delta * fl.rho_crit / M  # mol/m3
            T0, delta0 = conformal(fl, ref, T, delta)
            rho0 = delta0 * ref.rho_crit / ref.M  # mol/m3
            fs, h = T / T0, rho0 / rhom
            ps = mp.fsum(f(a) * (rhom / f(psi["rhomolar_reducing"])) ** t
                         for a, t in zip(psi["a"], psi["t"]))
            total, eta0 = reference_viscosity(ref_visc, T0, rho0 * ps)
            F = mp.sqrt(fs) * h ** (f(-2) / 3) * mp.sqrt(M / ref.M)
            eta = dilute(M, T, m["sigma_eta"], m["epsilon_over_k"]) + (
                total - eta0) * F
            lines.append("%s,viscosity,T,%s,P,%s,%s,%s,Huber-IECR-2003; "
                         "T0 %s K h %s" % (name, mp.nstr(T, 6), mp.nstr(P, 6),
                                           mp.nstr(eta, 12), tol,
                                           mp.nstr(T0, 6), mp.nstr(h, 6)))
    with open(out, "w") as fh:
        fh.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
