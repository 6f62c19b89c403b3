#!/usr/bin/python3
# martin-hou-transport-reference.py - writes tests/properties/martinhou/
# data/MartinHouTransportReference.csv: reference values for the Martin-Hou
# refrigerants' transport tests, from shared/data/coolprop-fluids (snapshot
# ea27c639), run once by hand:
# - surface tension of R11 and R134a by Mulero, Cachadina and Parra, J.
#   Phys. Chem. Ref. Data 41 (2012) 043105;
# - dilute-gas viscosity of R12 and R14 by the Chapman-Enskog formula with
#   the Lennard-Jones sigma and epsilon/k of their transport blocks and the
#   collision integral of Neufeld, Janzen and Aziz, J. Chem. Phys. 57
#   (1972) 1100 (a check of magnitude, not of the last per cent);
# - viscosity (Geller, Purdue conf. 2000) and conductivity (Geller et al.,
#   Int. J. Thermophys. 22 (2001) 1035) of the pseudo-pure R404A and R410A
#   at given T and density.
# Usage: tools/martin-hou-transport-reference.py SHARED_DATA_DIR OUT_CSV
import json
import math
import os
import sys

BOLTZMANN = 1.380649e-23
AVOGADRO = 6.02214076e23
TENSION = [("R11", 298.15), ("R134a", 300.0)]
DILUTE = [("R12", 300.0), ("R14", 200.0)]
# (fluid, T K, rho kg/m3): a compressed liquid and a vapour of each blend.
BLENDS = [("R404A", 250.0, 1300.0), ("R404A", 300.0, 20.0),
          ("R410A", 250.0, 1300.0), ("R410A", 300.0, 20.0)]


def fluid(data, name):
    return json.load(open(os.path.join(data, "coolprop-fluids",
                                        name + ".json")))


def molar_mass(f):
    return f["EOS"][0]["molar_mass"]  # kg/mol


def tension(f, T):
    st = f["ANCILLARIES"]["surface_tension"]
    return sum(a * (1.0 - T / st["Tc"]) ** n for a, n in zip(st["a"], st["n"]))


def omega22(Ts):
    return (1.16145 * Ts ** -0.14874 + 0.52487 * math.exp(-0.77320 * Ts) +
            2.16178 * math.exp(-2.43787 * Ts))


def chapman_enskog(f, T):
    v = f["TRANSPORT"]["viscosity"]
    m = molar_mass(f) / AVOGADRO
    sigma = v["sigma_eta"]
    Ts = T / v["epsilon_over_k"]
    return (5.0 / 16.0 * math.sqrt(math.pi * m * BOLTZMANN * T) /
            (math.pi * sigma ** 2 * omega22(Ts)))


def geller(f, T, rho):
    t = f["TRANSPORT"]
    vd = t["viscosity"]["dilute"]
    ho = t["viscosity"]["higher_order"]
    eta = sum(a * T ** e for a, e in zip(vd["a"], vd["t"]))
    delta = rho / molar_mass(f) / ho["rhomolar_reduce"]
    eta += sum(a * delta ** d for a, d in zip(ho["a"], ho["d1"]))
    cd = t["conductivity"]["dilute"]
    res = t["conductivity"]["residual"]
    k = sum(a * T ** n for a, n in zip(cd["A"], cd["n"]))
    delta = rho / res["rhomass_reducing"]
    k += sum(b * delta ** d for b, d in zip(res["B"], res["d"]))
    return eta, k


def main():
    data, out = sys.argv[1], sys.argv[2]
    rows = []
    for name, T in TENSION:
        rows.append("tension,%s,%g,0,%.8g" % (name, T,
                                              tension(fluid(data, name), T)))
    for name, T in DILUTE:
        rows.append("dilute viscosity,%s,%g,0,%.8g" %
                    (name, T, chapman_enskog(fluid(data, name), T)))
    for name, T, rho in BLENDS:
        eta, k = geller(fluid(data, name), T, rho)
        rows.append("viscosity,%s,%g,%g,%.8g" % (name, T, rho, eta))
        rows.append("conductivity,%s,%g,%g,%.8g" % (name, T, rho, k))
    head = [
        "# Transport references of the Martin-Hou refrigerants, written by",
        "# tools/martin-hou-transport-reference.py from shared/data/",
        "# coolprop-fluids (snapshot ea27c639): surface tension by Mulero et",
        "# al. 2012; dilute-gas viscosity by Chapman-Enskog over the fluids'",
        "# Lennard-Jones parameters (magnitude only); R404A and R410A",
        "# viscosity (Geller 2000) and conductivity (Geller et al. 2001).",
        "# SI: N/m, Pa s, W/m-K; T K, rho kg/m3 (0: not used).",
        "quantity,fluid,T,rho,value",
    ]
    open(out, "w").write("\n".join(head + rows) + "\n")


main()
