#!/usr/bin/python3
# nitrogen-family-references.py - writes the reference data of the tests of
# nitrogen, argon, oxygen, air and the blends R410A, R407C, R404A, R507A
# into tests/properties/helmholtz/fluids/data:
#   NitrogenFamilyStates.csv  the check states (STATES) of the outside fluid
#     files of shared/data/coolprop-fluids for the equations our classes
#     hold, per unit mass with the files' molar masses;
#   NitrogenFamilyNasaGlennCp.csv  the NASA Glenn ideal-gas heat capacities
#     (shared/data/nasa-glenn-thermo.inp) of N2, Ar, O2 and air;
#   NitrogenFamilyTransport.csv  viscosity and thermal conductivity of
#     Lemmon and Jacobsen, Int. J. Thermophys. 25 (2004) 21, evaluated here
#     from the outside files' coefficients (their equations of state, their
#     transport blocks) in plain double arithmetic, with numerical
#     derivatives of the residual Helmholtz energy.
# Run once by hand; the tests read only the CSV files.
# Usage: tools/nitrogen-family-references.py SHARED_DATA_DIR OUT_DIR
import json
import math
import os
import sys

# fluid class, fluid file
FLUIDS = [
    ("Nitrogen", "Nitrogen"),
    ("Argon", "Argon"),
    ("Oxygen", "Oxygen"),
    ("Air_ha", "Air"),
    ("R410A", "R410A"),
    ("R407C", "R407C"),
    ("R404A", "R404A"),
    ("R507A", "R507A"),
]
SPECIES = [("Nitrogen", "N2"), ("Argon", "Ar"), ("Oxygen", "O2"),
           ("Air_ha", "Air")]
# States of the transport references: T K, molar density mol/dm3. The
# first six of each fluid are the check values the paper prints.
TRANSPORT_STATES = {
    "Nitrogen": [(100, 0), (300, 0), (100, 25), (200, 10), (300, 5),
                 (126.195, 11.18), (300, 0.04010)],
    "Argon": [(100, 0), (300, 0), (100, 33), (200, 10), (300, 5),
              (150.8, 13.4)],
    "Oxygen": [(100, 0), (300, 0), (100, 35), (200, 10), (300, 5),
               (154.6, 13.6)],
    "Air_ha": [(100, 0), (300, 0), (100, 28), (200, 10), (300, 5),
               (132.64, 10.4)],
}


def load(data_dir, name):
    path = os.path.join(data_dir, "coolprop-fluids", name + ".json")
    return json.load(open(path))


def states(data_dir):
    rows = []
    for cls, name in FLUIDS:
        eos = load(data_dir, name)["EOS"][0]
        M = eos["molar_mass"]  # kg/mol
        R = eos["gas_constant"] / M / 1000.0  # kJ/kg-K
        for state, st in sorted(eos["STATES"].items()):
            h, s = st["hmolar"], st["smolar"]
            if eos["pseudo_pure"]:
                h, s = Eos(eos).hs(st["T"], st["rhomolar"] / 1000.0)
            rows.append("%s,%s,%.15g,%.15g,%.15g,%.15g,%.15g,%.15g" % (
                cls, state, st["T"], st["rhomolar"] * M, st["p"] / 1000.0,
                h / M / 1000.0, s / M / 1000.0, R))
    return rows


def nasa(data_dir):
    lines = open(os.path.join(data_dir, "nasa-glenn-thermo.inp")).read()
    lines = lines.splitlines()
    rows = []
    for cls, species in SPECIES:
        at = next(i for i, l in enumerate(lines) if l[:18].strip() == species)
        rng = lines[at + 2]
        t_low, t_high = float(rng[:11]), float(rng[11:21])
        text = (lines[at + 3] + lines[at + 4][:32]).replace("D", "E")
        a = [float(text[k * 16:(k + 1) * 16]) for k in range(7)]
        rows.append("%s,%s,%g,%g,%s" % (cls, species, t_low, t_high,
                                        ",".join("%.10e" % x for x in a)))
    return rows


class Eos:
    """The residual and ideal-gas Helmholtz energy of an outside file; `m`
    is the math module of the arithmetic (math, or mpmath for more
    digits)."""

    def __init__(self, eos, m=math):
        self.eos = eos
        self.m = m
        red = eos["STATES"]["reducing"]
        self.Tc = red["T"]
        self.rhoc = red["rhomolar"] / 1000.0  # mol/dm3
        self.R = eos["gas_constant"]  # J/mol-K

    def phir(self, tau, delta):
        exp = self.m.exp
        s = 0.0
        for a in self.eos["alphar"]:
            if a["type"] == "ResidualHelmholtzNonAnalytic":
                s += self.non_analytic(a, tau, delta)
                continue
            for i in range(len(a["n"])):
                n, t, d = a["n"][i], a["t"][i], a["d"][i]
                term = n * tau ** t * delta ** d
                if a["type"] == "ResidualHelmholtzPower":
                    if a["l"][i] > 0:
                        term *= exp(-delta ** a["l"][i])
                elif a["type"] == "ResidualHelmholtzGaussian":
                    term *= exp(-a["eta"][i] * (delta - a["epsilon"][i])
                                ** 2 - a["beta"][i] *
                                (tau - a["gamma"][i]) ** 2)
                else:
                    raise SystemExit("residual term " + a["type"])
                s += term
        return s

    def non_analytic(self, a, tau, delta):
        """Span and Wagner's terms n Delta^b delta psi, Delta = theta^2 +
        B ((delta-1)^2)^a, theta = 1 - tau + A ((delta-1)^2)^(1/(2 beta)),
        psi = exp(-C (delta-1)^2 - D (tau-1)^2)."""
        s = 0.0
        d2 = (delta - 1) ** 2
        for i in range(len(a["n"])):
            theta = 1 - tau + a["A"][i] * d2 ** (1 / (2 * a["beta"][i]))
            Delta = theta ** 2 + a["B"][i] * d2 ** a["a"][i]
            psi = self.m.exp(-a["C"][i] * d2 - a["D"][i] * (tau - 1) ** 2)
            s += a["n"][i] * Delta ** a["b"][i] * delta * psi
        return s

    def phi0(self, tau):
        s = 0.0
        for a in self.eos["alpha0"]:
            k = a["type"]
            if k in ("IdealGasHelmholtzLead",
                     "IdealGasHelmholtzEnthalpyEntropyOffset"):
                s += a["a1"] + a["a2"] * tau
            elif k == "IdealGasHelmholtzLogTau":
                s += a["a"] * math.log(tau)
            elif k == "IdealGasHelmholtzPower":
                s += sum(n * tau ** t for n, t in zip(a["n"], a["t"]))
            elif k == "IdealGasHelmholtzPlanckEinstein":
                s += sum(n * math.log(1 - math.exp(-t * tau))
                         for n, t in zip(a["n"], a["t"]))
            elif k == "IdealGasHelmholtzPlanckEinsteinFunctionT":
                s += sum(n * math.log(1 - math.exp(-v / a["Tcrit"] * tau))
                         for n, v in zip(a["n"], a["v"]))
            elif k == "IdealGasHelmholtzPlanckEinsteinGeneralized":
                s += sum(n * math.log(c + d * math.exp(t * tau))
                         for n, t, c, d in zip(a["n"], a["t"], a["c"],
                                               a["d"]))
            else:
                raise SystemExit("ideal-gas term " + k)
        return s

    def hs(self, T, rho):
        """h [J/mol] and s [J/mol-K] at T K, rho mol/dm3."""
        tau, delta = self.Tc / T, rho / self.rhoc
        h = 1e-5
        f = self.phir
        pt = (f(tau + h, delta) - f(tau - h, delta)) / (2 * h)
        pd = (f(tau, delta * (1 + h)) - f(tau, delta * (1 - h))) / (
            2 * h * delta)
        p0t = (self.phi0(tau + h) - self.phi0(tau - h)) / (2 * h)
        H = self.R * T * (1 + tau * (p0t + pt) + delta * pd)
        S = self.R * (tau * (p0t + pt) - self.phi0(tau) - math.log(delta) -
                      f(tau, delta))
        return H, S

    def derivatives(self, T, rho):
        """p [kPa], drho/dp [mol/dm3/kPa], cp and cv [J/mol-K]."""
        tau, delta = self.Tc / T, rho / self.rhoc
        hd, ht = 1e-4 * delta, 1e-4 * tau
        f = self.phir
        pd = (f(tau, delta + hd) - f(tau, delta - hd)) / (2 * hd)
        pdd = (f(tau, delta + hd) - 2 * f(tau, delta) +
               f(tau, delta - hd)) / hd ** 2
        ptt = (f(tau + ht, delta) - 2 * f(tau, delta) +
               f(tau - ht, delta)) / ht ** 2
        pdt = (f(tau + ht, delta + hd) - f(tau + ht, delta - hd) -
               f(tau - ht, delta + hd) + f(tau - ht, delta - hd)) / (4 * hd *
                                                                     ht)
        p0tt = (self.phi0(tau + ht) - 2 * self.phi0(tau) +
                self.phi0(tau - ht)) / ht ** 2
        RT = self.R * T  # J/mol
        p = rho * RT * (1 + delta * pd)  # kPa with rho in mol/dm3
        dpdrho = RT * (1 + 2 * delta * pd + delta ** 2 * pdd)
        cv = -self.R * tau ** 2 * (p0tt + ptt)
        A = 1 + delta * pd - delta * tau * pdt
        cp = cv + self.R * A ** 2 / (1 + 2 * delta * pd + delta ** 2 * pdd)
        return p, 1.0 / dpdrho, cp, cv


def lemmon_jacobsen(data, T, rho):
    """Viscosity [uPa s] and conductivity [mW/m-K] at T K, rho mol/dm3."""
    eos = Eos(data["EOS"][0])
    tr = data["TRANSPORT"]
    vis, con = tr["viscosity"], tr["conductivity"]
    ho = vis["higher_order"]
    M = vis["dilute"]["molar_mass"] * 1000.0  # g/mol
    Ts = T / vis["epsilon_over_k"]
    lnT = math.log(Ts)
    omega = math.exp(sum(b * lnT ** i for i, b in
                         enumerate(vis["dilute"]["a"])))
    sigma_nm = vis["sigma_eta"] * 1e9
    eta0 = 0.0266958 * math.sqrt(M * T) / (sigma_nm ** 2 * omega)
    tau = ho["T_reduce"] / T
    delta = rho / (ho["rhomolar_reduce"] / 1000.0)
    etar = 0.0
    for a, t, d, l, g in zip(ho["a"], ho["t1"], ho["d1"], ho["l"],
                             ho["gamma"]):
        etar += a * 1e6 * tau ** t * delta ** d * (
            math.exp(g * delta ** l) if g != 0 else 1.0)
    eta = eta0 + etar
    dil = con["dilute"]
    lam0 = dil["A"][0] * 1000 * eta0 + sum(
        a * 1000 * tau ** t for a, t in zip(dil["A"][1:], dil["t"][1:]))
    res = con["residual"]
    lamr = 0.0
    for a, t, d, l, g in zip(res["A"], res["t"], res["d"], res["l"],
                             res["gamma"]):
        lamr += a * 1000 * tau ** t * delta ** d * (
            math.exp(-delta ** l) if g else 1.0)
    cr = con["critical"]
    rhoc = eos.rhoc
    pc = eos.eos["STATES"]["reducing"]["p"] / 1000.0  # kPa
    lamc = 0.0
    if rho > 0:
        _, drdp, cp, cv = eos.derivatives(T, rho)
        _, drdp_ref, _, _ = eos.derivatives(cr["T_ref"], rho)
        chi = pc * rho / rhoc ** 2 * drdp
        chi_ref = pc * rho / rhoc ** 2 * drdp_ref
        base = (chi - chi_ref * cr["T_ref"] / T) / cr["GAMMA"]
        if base > 0:
            xi = cr["zeta0"] * 1e9 * base ** (0.63 / 1.2415)
            q = 1.0 / (cr["qD"] * 1e-9)  # nm
            om = 2 / math.pi * ((cp - cv) / cp * math.atan(xi / q) +
                                cv / cp * xi / q)
            om0 = 2 / math.pi * (1 - math.exp(
                -1 / (q / xi + (xi / q) ** 2 / 3 * (rhoc / rho) ** 2)))
            k_B = 1.380658e-23
            lamc = (rho * cp * 1.01 * k_B * T / (6 * math.pi * xi * eta) *
                    (om - om0) * 1e21)  # mW/m-K
    return eta, lam0 + lamr + lamc


def transport(data_dir):
    rows = []
    for cls, name in FLUIDS:
        if cls not in TRANSPORT_STATES:
            continue
        data = load(data_dir, name)
        for T, rho in TRANSPORT_STATES[cls]:
            eta, lam = lemmon_jacobsen(data, T, rho)
            rows.append("%s,%.10g,%.10g,%.8g,%.8g" % (cls, T, rho, eta, lam))
    return rows


def write(out_dir, file, header, rows):
    open(os.path.join(out_dir, file), "w").write("\n".join(header + rows) +
                                                "\n")


def main():
    data_dir, out_dir = sys.argv[1], sys.argv[2]
    write(out_dir, "NitrogenFamilyStates.csv", [
        "# Check states of the equations of state of nitrogen (Span et al.",
        "# 2000), argon (Tegeler et al. 1999), oxygen (Schmidt and Wagner",
        "# 1985), air (Lemmon et al. 2000) and the pseudo-pure blends",
        "# (Lemmon 2003), from the STATES of the outside fluid files",
        "# (shared/data/coolprop-fluids, snapshot ea27c639). The files' h and",
        "# s of the pseudo-pure fluids (air and the blends) are not their",
        "# equations' own, so for those h and s are the equation's, evaluated",
        "# from the file's coefficients (central differences, step 1e-5) at",
        "# the state's T and density. Written by",
        "# tools/nitrogen-family-references.py. Per unit mass with each",
        "# file's molar mass: T K, rho kg/m3, p kPa, h kJ/kg, s kJ/kg-K, and",
        "# the equation's gas constant R kJ/kg-K; h and s are on the files'",
        "# own reference, so compare differences.",
        "fluid,state,T,rho,p,h,s,R",
    ], states(data_dir))
    write(out_dir, "NitrogenFamilyNasaGlennCp.csv", [
        "# NASA Glenn ideal-gas heat capacities cp0/R = a1/T^2 + a2/T + a3 +",
        "# a4 T + a5 T^2 + a6 T^3 + a7 T^4 (McBride, Zehe and Gordon, NASA/",
        "# TP-2002-211556; shared/data/nasa-glenn-thermo.inp), the interval",
        "# from T_low to T_high K. Written by",
        "# tools/nitrogen-family-references.py.",
        "fluid,species,T_low,T_high,a1,a2,a3,a4,a5,a6,a7",
    ], nasa(data_dir))
    write(out_dir, "NitrogenFamilyTransport.csv", [
        "# Viscosity (uPa s) and thermal conductivity (mW/m-K) of Lemmon and",
        "# Jacobsen, Int. J. Thermophys. 25 (2004) 21, at T (K) and molar",
        "# density (mol/dm3), each fluid with its own critical-enhancement",
        "# constants, from the coefficients of shared/data/coolprop-fluids",
        "# (snapshot ea27c639) evaluated in double precision by",
        "# tools/nitrogen-family-references.py (numerical derivatives of the",
        "# files' equations of state, step 1e-4).",
        "fluid,T,rho,eta,lambda",
    ], transport(data_dir))


if __name__ == "__main__":
    main()
