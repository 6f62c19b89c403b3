#!/usr/bin/python3
# helmholtz-pair-references.py - writes tests/properties/helmholtz/fluids/
# data/PairRoundTrips.csv: single-phase states (T, P) and two-phase states
# (T, x) of nitrogen, carbon dioxide, ammonia, R124, n-heptane and water
# with their h and s, for the tests that solve (h, s) and (P, s) back to
# T, P and x. The fluids are the equations of shared/data/coolprop-fluids
# (the coefficients of the published equations our classes hold),
# evaluated with python3-mpmath (30 digits, derivatives by mp.diff);
# two-phase states from each equation's own phase equilibrium (equal
# pressure and Gibbs energy). Water is IAPWS-95 through python3-iapws.
# Run once by hand; the tests read only the CSV.
# Usage: /usr/bin/python3 tools/helmholtz-pair-references.py \
#          SHARED_DATA_DIR OUT_CSV
import json
import os
import sys

import iapws
import mpmath as mp
from iapws import IAPWS95

mp.mp.dps = 30

# substance name, fluid file, equation; the reducing temperature K and
# density kg/m3, molar mass kg/kmol and gas constant J/mol-K that our
# fluid class is given (the files give some of them to other digits,
# which moves saturation pressures by up to 1.4e-5); the anchor state (T K, P kPa) whose h
# and s the tests take from the program to meet its reference state; the
# single-phase states (T K, P kPa); the two-phase states (T K, x).
FLUIDS = [
    ("Nitrogen", "Nitrogen", "Span-JPCRD-2000",
     ("126.192", "11.1839*28.0134", "28.0134", "8.31451"), (300, 100),
     [(110.43, 15000), (80, 1000), (300, 20000), (100, 200), (140, 3000)],
     [(90, 0.3), (115, 0.8)]),
    ("CarbonDioxide", "CarbonDioxide", "Span-JPCRD-1996",
     ("304.128", "1/0.0021385799828914", "44.01", "8.3144"), (300, 100),
     [(250, 5000), (220, 10000), (350, 10000), (280, 2000), (230, 100)],
     [(250, 0.5), (290, 0.1)]),
    ("Ammonia", "Ammonia", "TillnerRoth-DKV-1993",
     ("405.4", "225", "17.03", "8.3144"), (400, 100),
     [(300, 2000), (200, 5000), (300, 500), (450, 20000), (240, 50)],
     [(196, 0.5), (300, 0.2)]),
    ("R124", "R124", "deVries-ICR-1995",
     ("395.425", "560", "136.475", "8.314471"), (400, 100),
     [(300, 1000), (150, 1000), (350, 200), (420, 5000), (250, 20)],
     [(250, 0.5), (350, 0.2)]),
    ("n-Heptane", "n-Heptane", "Span-IJT-2003B",
     ("540.13", "100.202*2.315323", "100.202", "8.31451"), (600, 100),
     [(300, 100), (200, 1000), (500, 100), (600, 5000), (400, 10)],
     [(400, 0.5), (500, 0.1)]),
]
WATER = ((700, 100),
         [(273.66, 5000), (300, 5000), (450, 2000), (700, 1000),
          (800, 30000)],
         [(350, 0.3), (550, 0.7)])


def equation(data_dir, name, key):
    path = os.path.join(data_dir, "coolprop-fluids", name + ".json")
    data = json.load(open(path))
    for eos in data["EOS"]:
        if eos["BibTeX_EOS"] == key:
            return eos, data["ANCILLARIES"]
    raise SystemExit("no equation %s in %s" % (key, path))


def number(text):
    """A constant as written, "a", "a*b" or "1/a"."""
    if "*" in text:
        a, b = text.split("*")
        return mp.mpf(a) * mp.mpf(b)
    if "/" in text:
        a, b = text.split("/")
        return mp.mpf(a) / mp.mpf(b)
    return mp.mpf(text)


class Eos:
    """Helmholtz energy of an equation of the outside files; h and s up to
    constants (the reference state), which the tests remove."""

    def __init__(self, eos, anc, ours):
        tc, rhoc, mw, r = (number(x) for x in ours)
        self.M = mw / 1000  # kg/mol
        self.Tc = tc
        self.rhoc = rhoc  # kg/m3
        self.R = r / mw  # kJ/kg-K
        self.res = eos["alphar"]
        self.ideal = eos["alpha0"]
        self.anc = anc

    def phir(self, tau, delta):
        total = mp.mpf(0)
        for a in self.res:
            k = a["type"]
            for i in range(len(a["n"])):
                n = mp.mpf(a["n"][i])
                if k == "ResidualHelmholtzPower":
                    t, d, l = a["t"][i], a["d"][i], a["l"][i]
                    total += n * tau ** mp.mpf(t) * delta ** mp.mpf(d) * (
                        mp.exp(-delta ** l) if l else 1)
                elif k == "ResidualHelmholtzGaussian":
                    total += n * tau ** mp.mpf(a["t"][i]) * delta ** a["d"][
                        i] * mp.exp(-a["eta"][i] * (delta - a["epsilon"][i])
                                    ** 2 - a["beta"][i] *
                                    (tau - a["gamma"][i]) ** 2)
                elif k == "ResidualHelmholtzNonAnalytic":
                    # Span and Wagner (1996): n Delta^b delta psi.
                    dd = (delta - 1) ** 2
                    theta = (1 - tau) + a["A"][i] * dd ** (
                        mp.mpf(1) / (2 * mp.mpf(a["beta"][i])))
                    Delta = theta ** 2 + a["B"][i] * dd ** mp.mpf(a["a"][i])
                    psi = mp.exp(-a["C"][i] * dd - a["D"][i] * (tau - 1) ** 2)
                    total += n * Delta ** mp.mpf(a["b"][i]) * delta * psi
                else:
                    raise SystemExit("residual term " + k)
        return total

    def phi0(self, tau, delta):
        """Without terms linear in tau, which the reference state sets."""
        total = mp.log(delta)
        T = self.Tc / tau
        for a in self.ideal:
            k = a["type"]
            if k in ("IdealGasHelmholtzLead",
                     "IdealGasHelmholtzEnthalpyEntropyOffset"):
                continue
            if k == "IdealGasHelmholtzLogTau":
                total += a["a"] * mp.log(tau)
            elif k == "IdealGasHelmholtzPower":
                total += mp.fsum(mp.mpf(n) * tau ** mp.mpf(t)
                                 for n, t in zip(a["n"], a["t"]))
            elif k == "IdealGasHelmholtzPlanckEinstein":
                total += mp.fsum(mp.mpf(n) * mp.log(1 - mp.exp(-t * tau))
                                 for n, t in zip(a["n"], a["t"]))
            elif k == "IdealGasHelmholtzPlanckEinsteinFunctionT":
                total += mp.fsum(
                    mp.mpf(n) * mp.log(1 - mp.exp(-v / T))
                    for n, v in zip(a["n"], a["v"]))
            elif k == "IdealGasHelmholtzCP0AlyLee":
                # cp0/R = A + B (x/sinh x)^2 + D (y/cosh y)^2, x = C/T,
                # y = E/T; its part of a0/RT is F1/T - F2 with F1 and F2
                # the integrals of cp0/R dT and cp0/R dT/T.
                A, B, C, D, E = (mp.mpf(c) for c in a["c"])
                F1, F2 = A * T, A * mp.log(T)
                if B:
                    x = C / T
                    F1 += B * C * mp.coth(x)
                    F2 += B * (x * mp.coth(x) - mp.log(mp.sinh(x)))
                if D:
                    y = E / T
                    F1 -= D * E * mp.tanh(y)
                    F2 -= D * (y * mp.tanh(y) - mp.log(mp.cosh(y)))
                total += F1 / T - F2
            else:
                raise SystemExit("ideal-gas term " + k)
        return total

    def p(self, T, rho):  # kPa
        tau, delta = self.Tc / T, rho / self.rhoc
        return rho * self.R * T * (
            1 + delta * mp.diff(lambda d: self.phir(tau, d), delta))

    def h(self, T, rho):  # kJ/kg
        tau, delta = self.Tc / T, rho / self.rhoc
        phi = lambda t: self.phi0(t, delta) + self.phir(t, delta)
        return self.R * T * (1 + tau * mp.diff(phi, tau) + delta * mp.diff(
            lambda d: self.phir(tau, d), delta))

    def s(self, T, rho):  # kJ/kg-K
        tau, delta = self.Tc / T, rho / self.rhoc
        phi = lambda t: self.phi0(t, delta) + self.phir(t, delta)
        return self.R * (tau * mp.diff(phi, tau) - phi(tau))

    def g(self, T, rho):
        return self.h(T, rho) - T * self.s(T, rho)

    def ancillary(self, name, T):
        a = self.anc[name]
        theta = 1 - mp.mpf(T) / a["T_r"]
        total = mp.fsum(mp.mpf(n) * theta ** mp.mpf(t)
                        for n, t in zip(a["n"], a["t"]))
        if a["using_tau_r"]:
            total *= a["T_r"] / mp.mpf(T)
        if a["type"] == "rhoLnoexp":
            return a["reducing_value"] * (1 + total) * self.M
        if a["type"] in ("rhoL", "rhoV"):
            return a["reducing_value"] * mp.exp(total) * self.M
        return a["reducing_value"] * mp.exp(total) / 1000  # pL, pV: kPa

    def density(self, T, P):
        """The stable root: the liquid's below the saturation pressure's
        temperature, the vapour's above it."""
        T, P = mp.mpf(T), mp.mpf(P)
        if T < self.Tc:
            dl, dv = self.saturation(T)
            guess = dl if P > self.p(T, dv) else min(
                dv, P / (self.R * T))
        else:
            guess = P / (self.R * T) * 1.2
            if P > 2 * self.p(T, self.rhoc):
                guess = 2.5 * self.rhoc
            elif P > self.p(T, self.rhoc / 2):
                guess = self.rhoc
        return mp.findroot(lambda r: self.p(T, r) - P, guess,
                           solver="newton")

    def saturation(self, T):
        T = mp.mpf(T)
        dl = self.ancillary("rhoL", T)
        dv = self.ancillary("rhoV", T)
        return mp.findroot(
            lambda a, b: [self.p(T, a) - self.p(T, b),
                          self.g(T, a) - self.g(T, b)], (dl, dv))


def fluid_rows(data_dir, cls, name, key, ours, anchor, single, two):
    eos, anc = equation(data_dir, name, key)
    f = Eos(eos, anc, ours)
    rows = []
    for kind, states in (("anchor", [anchor]), ("single", single)):
        for T, P in states:
            rho = f.density(T, P)
            rows.append((cls, kind, T, P, 100 if T >= f.Tc or
                         rho < f.rhoc else -100, f.h(T, rho), f.s(T, rho)))
    for T, x in two:
        dl, dv = f.saturation(T)
        mix = lambda a, b: a + x * (b - a)
        rows.append((cls, "twophase", T, f.p(T, dv), x,
                     mix(f.h(T, dl), f.h(T, dv)),
                     mix(f.s(T, dl), f.s(T, dv))))
    return rows


def water_rows():
    anchor, single, two = WATER
    rows = []
    for kind, states in (("anchor", [anchor]), ("single", single)):
        for T, P in states:
            st = IAPWS95(T=T, P=P / 1000.0)
            rows.append(("Steam_IAPWS", kind, T, P,
                         100 if st.x == 1 else -100, st.h, st.s))
    for T, x in two:
        st = IAPWS95(T=T, x=x)
        rows.append(("Steam_IAPWS", "twophase", T, st.P * 1000, x, st.h,
                     st.s))
    return rows


def text(value):
    return mp.nstr(mp.mpf(value), 15)


def main():
    data_dir, out = sys.argv[1], sys.argv[2]
    rows = []
    for fluid in FLUIDS:
        rows += fluid_rows(data_dir, *fluid)
    rows += water_rows()
    lines = [
        "# States for the (h, s) and (P, s) round trips of the Helmholtz",
        "# fluids: the equations of nitrogen (Span et al. 2000), carbon",
        "# dioxide (Span and Wagner 1996), ammonia (Tillner-Roth et al.",
        "# 1993), R124 (de Vries et al. 1995) and n-heptane (Span and Wagner",
        "# 2003) from the coefficients of shared/data/coolprop-fluids",
        "# (snapshot ea27c639) with the reducing constants, molar masses",
        "# and gas constants of our fluid classes, evaluated with",
        "# python3-mpmath %s; two-phase" % mp.__version__,
        "# states from the equations' own phase equilibrium. Water: IAPWS-95",
        "# by python3-iapws %s. Written by" % iapws.__version__,
        "# tools/helmholtz-pair-references.py. T K, P kPa, h kJ/kg, s",
        "# kJ/kg-K; x is 100 for vapour and supercritical states, -100 for",
        "# liquids. h and s hold an arbitrary constant each: the anchor row",
        "# of a fluid gives the difference to the program's reference.",
        "fluid,kind,T,P,x,h,s",
    ] + [",".join([r[0], r[1]] + [text(v) for v in r[2:]]) for r in rows]
    open(out, "w").write("\n".join(lines) + "\n")


main()
