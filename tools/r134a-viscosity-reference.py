#!/usr/bin/python3
# r134a-viscosity-reference.py - writes tests/properties/helmholtz/fluids/
# data/R134aViscosity.csv: the viscosity of R134a by the correlation of
# Huber, Laesecke and Perkins, Ind. Eng. Chem. Res. 42 (2003) 3163 -
# dilute gas, Rainwater-Friend initial-density term and the residual
# (modified Batschinski-Hildebrand) term - evaluated from the coefficients
# in shared/data/coolprop-fluids/R134a.json at given T and density. Run
# once by hand.
# Usage: tools/r134a-viscosity-reference.py SHARED_DATA_DIR OUT_CSV
import json
import math
import os
import sys

AVOGADRO = 6.02214076e23
# (T K, rho kg/m3): liquid near saturation, dense and dilute gas.
STATES = [(200, 1510), (250, 1370), (300, 1200), (350, 1000), (300, 5),
          (300, 20), (350, 100), (400, 300)]


def main():
    path = os.path.join(sys.argv[1], "coolprop-fluids", "R134a.json")
    visc = json.load(open(path))["TRANSPORT"]["viscosity"]
    dil = visc["dilute"]
    M = dil["molar_mass"] * 1000.0  # g/mol
    ek = visc["epsilon_over_k"]
    sigma = visc["sigma_eta"]  # m
    rf = visc["initial_density"]
    ho = visc["higher_order"]
    rows = []
    for T, rho in STATES:
        lnT = math.log(T / ek)
        omega = math.exp(sum(a * lnT ** t for a, t in zip(dil["a"], dil["t"])))
        # C sqrt(M T) / (sigma^2 Omega), C in Pa s with sigma in nm.
        eta0 = dil["C"] * math.sqrt(M * T) / ((sigma * 1e9) ** 2 * omega)
        Bstar = sum(b * (T / ek) ** t for b, t in zip(rf["b"], rf["t"]))
        rhom = rho / M * 1000.0  # mol/m3
        eta1 = eta0 * Bstar * AVOGADRO * sigma ** 3 * rhom
        tau = ho["T_reduce"] / T
        delta = rhom / ho["rhomolar_reduce"]
        resid = sum(a * delta ** d * tau ** t
                    for a, d, t in zip(ho["a"], ho["d1"], ho["t1"]))
        g = ho["g"][0] / sum(p * tau ** q for p, q in zip(ho["p"], ho["q"]))
        resid += ho["f"][0] * (1.0 / (g - delta) - 1.0 / g)
        rows.append("%g,%g,%.8g" % (T, rho, (eta0 + eta1 + resid) * 1e6))
    out = [
        "# Viscosity of R134a, Huber, Laesecke and Perkins, Ind. Eng. Chem.",
        "# Res. 42 (2003) 3163, from the coefficients of shared/data/",
        "# coolprop-fluids/R134a.json (snapshot ea27c639); written by",
        "# tools/r134a-viscosity-reference.py. T K, rho kg/m3, eta micro Pa s.",
        "T,rho,eta",
    ] + rows
    open(sys.argv[2], "w").write("\n".join(out) + "\n")


main()
