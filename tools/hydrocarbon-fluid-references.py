#!/usr/bin/python3
# hydrocarbon-fluid-references.py - writes the reference data of the tests
# of benzene, toluene, methanol, isopentane, n-pentane, ethylene,
# propylene, n-dodecane and the xylene family into
# tests/properties/helmholtz/fluids/data:
#   HydrocarbonStates.csv  the check states (STATES) of the outside fluid
#     files of shared/data/coolprop-fluids for the equations our classes
#     hold, per unit mass with the files' molar masses;
#   HydrocarbonNasaGlennCp.csv  the NASA Glenn ideal-gas heat capacities
#     (shared/data/nasa-glenn-thermo.inp) of the species it lists;
#   LightHydrocarbonChecks.csv  the checks that shared/data/helmholtz-extra
#     records for the isopentane, ethylene and propylene equations: the
#     pressure at the reducing point, densities at (T, p) and vapour
#     pressures, as printed there;
#   HydrocarbonCalls.csv  property calls of toluene, ethylene and p-xylene
#     (density at T and P, enthalpy differences at one P, liquid
#     viscosity), evaluated here with python3-mpmath from the equations'
#     terms (toluene and p-xylene: the outside fluid files; ethylene: the
#     helmholtz-extra file) through the Fluid class of
#     tools/refrigeration-cycle-reference.py, and the generic liquid
#     viscosity correlations of the fluids' coefficients.
# Run once by hand; the tests read only the CSV files.
# Usage: tools/hydrocarbon-fluid-references.py SHARED_DATA_DIR OUT_DIR
import importlib.util
import json
import os
import sys

import mpmath as mp

spec = importlib.util.spec_from_file_location(
    "cycles", os.path.join(os.path.dirname(__file__),
                           "refrigeration-cycle-reference.py"))
cycles = importlib.util.module_from_spec(spec)
spec.loader.exec_module(cycles)
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from helmholtz_terms import nasa_glenn_rows  # noqa: E402

# fluid class, fluid file, equation (its citation key in the file)
FLUIDS = [
    ("benzene", "Benzene", "Thol-HTHP-2012"),
    ("toluene", "Toluene", "Lemmon-JCED-2006"),
    ("methanol", "Methanol", "deReuck-BOOK-1993"),
    ("n_pentane", "n-Pentane", "Span-IJT-2003B"),
    ("n_dodecane", "n-Dodecane", "Lemmon-EF-2004"),
    ("o_xylene", "o-Xylene", "Zhou-JPCRD-2012"),
    ("p_xylene", "p-Xylene", "Zhou-JPCRD-2012"),
    ("ethylbenzene", "EthylBenzene", "Zhou-JPCRD-2012"),
    ("m_xylene", "m-Xylene", "Zhou-JPCRD-2012"),
]
# fluid class, species name in thermo.inp
SPECIES = [
    ("benzene", "C6H6"),
    ("toluene", "C7H8"),
    ("methanol", "CH3OH"),
    ("n_pentane", "C5H12,n-pentane"),
    ("isopentane", "C5H12,i-pentane"),
    ("ethylene", "C2H4"),
    ("propylene", "C3H6,propylene"),
    ("ethylbenzene", "C8H10,ethylbenz"),
]
EXTRA = ["isopentane", "ethylene", "propylene"]
# The generic liquid viscosity: code, coefficients b0..b3 (entries 9..12).
LIQUID_VISCOSITY = {
    "toluene": (25, [-8.1649, 810.68, 0.010454, -1.0488e-5]),
    "ethylene": (21, [3111.31, -39.82256, 0.1774713, -0.0002671139]),
    "p_xylene": (25, [-12.4655, 1440, 0.01991, -0.000016994]),
}
# fluid, density (T K, P kPa, start kg/m3), enthalpy difference (P kPa,
# T1, T2 K, start densities), liquid viscosity T K.
CALLS = [
    ("toluene", (300, 100, 860), (100, 300, 450, 860, 2.5), 300),
    ("ethylene", (250, 1000, 15), (1000, 250, 350, 15, 10), 150),
    ("p_xylene", (350, 100, 820), (100, 350, 500, 820, 2.6), 350),
]


def states(data_dir):
    rows = []
    for cls, name, key in FLUIDS:
        eos = cycles.load(data_dir, name, key)
        M = eos["molar_mass"]  # kg/mol
        R = eos["gas_constant"] / M / 1000.0  # kJ/kg-K
        for state, st in sorted(eos["STATES"].items()):
            rows.append("%s,%s,%.15g,%.15g,%.15g,%.15g,%.15g,%.15g" % (
                cls, state, st["T"], st["rhomolar"] * M, st["p"] / 1000.0,
                st["hmolar"] / M / 1000.0, st["smolar"] / M / 1000.0, R))
    return rows


def extra(data_dir, name):
    return json.load(open(os.path.join(data_dir, "helmholtz-extra",
                                       name + ".json")))


def extra_checks(data_dir):
    rows = []
    for name in EXTRA:
        data = extra(data_dir, name)
        for check in data["checks"]:
            if "p_at_Tc_rhoc_kPa" in check:
                rows.append("%s,p_crit,%s,%s,%s" % (
                    name, data["reducing"]["T_K"], data["reducing"]["rho_kg_m3"],
                    check["p_at_Tc_rhoc_kPa"]))
            for st in check.get("single_phase", []):
                rows.append("%s,rho,%s,%s,%s" % (
                    name, st["T_K"], st["p_MPa"] * 1000, st["rho_this_kg_m3"]))
            for st in check.get("saturation", []):
                rows.append("%s,psat,%s,,%s" % (name, st["T_K"],
                                                st["psat_this_kPa"]))
    return rows


# The ethylene equation of the helmholtz-extra file in the outside files'
# layout. Its ideal part is ln delta + 8.68775974 - 4.47964237 tau +
# 3 ln tau + sum ln(1 - exp(-theta tau)), as the file's "form" states.
def ethylene(data_dir):
    data = extra(data_dir, "ethylene")
    terms = data["residual_part"]["terms"]
    T_c = data["reducing"]["T_K"]
    rho_c = data["reducing"]["rho_mol_dm3"] * 1000.0
    return cycles.Fluid({
        "STATES": {"reducing": {"T": T_c, "rhomolar": rho_c}},
        "molar_mass": data["molar_mass_g_mol"] / 1000.0,
        "gas_constant": data["gas_constant"]["molar_J_molK"],
        "alphar": [{"type": "ResidualHelmholtzPower",
                    "n": [t["n"] for t in terms],
                    "t": [t["t"] for t in terms],
                    "d": [t["d"] for t in terms],
                    "l": [t.get("c", 0) for t in terms]}],
        "alpha0": [{"type": "IdealGasHelmholtzLead", "a1": 8.68775974,
                    "a2": -4.47964237},
                   {"type": "IdealGasHelmholtzLogTau", "a": 3},
                   {"type": "IdealGasHelmholtzPlanckEinstein",
                    "n": [1] * 12, "t": data["ideal_part"]["theta"]}],
    })


def liquid_viscosity(cls, T):  # Pa s
    code, b = LIQUID_VISCOSITY[cls]
    T = mp.mpf(T)
    if code % 10 == 5:
        return mp.mpf(10) ** (b[0] + b[1] / T + b[2] * T + b[3] * T * T)
    return mp.mpf("1e-6") * (b[0] + T * (b[1] + T * (b[2] + T * b[3])))


def calls(data_dir):
    fluids = {
        "toluene": cycles.Fluid(cycles.load(data_dir, "Toluene",
                                            "Lemmon-JCED-2006")),
        "ethylene": ethylene(data_dir),
        "p_xylene": cycles.Fluid(cycles.load(data_dir, "p-Xylene",
                                             "Zhou-JPCRD-2012")),
    }
    rows = []
    for cls, (T, P, rho), (Ph, T1, T2, rho1, rho2), T_mu in CALLS:
        f = fluids[cls]
        delta = f.delta_of(mp.mpf(T), mp.mpf(P), mp.mpf(rho))
        rows.append("%s,density,%s,,%s,%s" % (
            cls, T, P, mp.nstr(delta * f.rho_crit, 12)))
        d1 = f.delta_of(mp.mpf(T1), mp.mpf(Ph), mp.mpf(rho1))
        d2 = f.delta_of(mp.mpf(T2), mp.mpf(Ph), mp.mpf(rho2))
        dh = f.h(mp.mpf(T2), d2) - f.h(mp.mpf(T1), d1)
        rows.append("%s,enthalpy_difference,%s,%s,%s,%s" % (
            cls, T1, T2, Ph, mp.nstr(dh, 12)))
        rows.append("%s,liquid_viscosity,%s,,,%s" % (
            cls, T_mu, mp.nstr(liquid_viscosity(cls, T_mu), 12)))
    return rows


def write(out_dir, name, head, rows):
    open(os.path.join(out_dir, name), "w").write("\n".join(head + rows) +
                                                 "\n")


def main():
    data_dir, out_dir = sys.argv[1], sys.argv[2]
    write(out_dir, "HydrocarbonStates.csv", [
        "# Check states of the equations of state of benzene (Thol et al.",
        "# 2012), toluene (Lemmon and Span 2006), methanol (de Reuck and",
        "# Craven 1993), n-pentane (Span and Wagner 2003), n-dodecane (Lemmon",
        "# and Huber 2004) and the xylenes and ethylbenzene (Zhou et al.",
        "# 2012), from the STATES of the outside fluid files (shared/data/",
        "# coolprop-fluids). Written by tools/hydrocarbon-fluid-references.py.",
        "# Per unit mass with each file's molar mass: T K, rho kg/m3, p kPa,",
        "# h kJ/kg, s kJ/kg-K, and the equation's gas constant R kJ/kg-K;",
        "# h and s on the files' own reference, so compare differences. The",
        "# 'reducing' row gives the reducing point only.",
        "fluid,state,T,rho,p,h,s,R",
    ], states(data_dir))
    write(out_dir, "HydrocarbonNasaGlennCp.csv", [
        "# NASA Glenn ideal-gas heat capacities cp0/R = a1/T^2 + a2/T + a3 +",
        "# a4 T + a5 T^2 + a6 T^3 + a7 T^4 (McBride, Zehe and Gordon, NASA/",
        "# TP-2002-211556; shared/data/nasa-glenn-thermo.inp), the interval",
        "# from T_low to T_high K. Written by",
        "# tools/hydrocarbon-fluid-references.py.",
        "fluid,species,T_low,T_high,a1,a2,a3,a4,a5,a6,a7",
    ], nasa_glenn_rows(data_dir, SPECIES))
    write(out_dir, "LightHydrocarbonChecks.csv", [
        "# The checks recorded with the isopentane (Polt et al. 1992),",
        "# ethylene (Jahangiri et al. 1986) and propylene (Angus et al. 1980)",
        "# equations in shared/data/helmholtz-extra, as printed there:",
        "# p_crit: p [kPa] at the reducing T [K] and density [kg/m3]; rho:",
        "# the density [kg/m3] at T [K] and p [kPa]; psat: the vapour",
        "# pressure [kPa] of the equation's phase equilibrium at T [K].",
        "# Written by tools/hydrocarbon-fluid-references.py.",
        "fluid,check,T,x,value",
    ], extra_checks(data_dir))
    write(out_dir, "HydrocarbonCalls.csv", [
        "# Property calls of toluene (Lemmon and Span 2006, shared/data/",
        "# coolprop-fluids), ethylene (Jahangiri et al. 1986, shared/data/",
        "# helmholtz-extra) and p-xylene (Zhou et al. 2012, coolprop-fluids),",
        "# evaluated with python3-mpmath (30 digits) from the equations' terms",
        "# and each equation's own gas constant and molar mass: density",
        "# [kg/m3] at T [K] and P [kPa]; enthalpy difference h(T2, P) -",
        "# h(T1, P) [kJ/kg]; the generic liquid viscosity [Pa s] of the",
        "# fluids' coefficients at T. Written by",
        "# tools/hydrocarbon-fluid-references.py.",
        "fluid,call,T1,T2,P,value",
    ], calls(data_dir))


main()
