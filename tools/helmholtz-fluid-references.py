#!/usr/bin/python3
# helmholtz-fluid-references.py - writes the reference data of the
# Helmholtz fluid tests into tests/properties/helmholtz/fluids/data:
#   HelmholtzFluidStates.csv  the check states (STATES) that the outside
#     fluid files of shared/data/coolprop-fluids give for the equations our
#     fluid classes hold, per unit mass with the files' molar masses;
#   HelmholtzResidualPoints.csv  the residual part of the newer fluids'
#     equations (RESIDUAL_POINTS) at the centres of their Gaussian terms
#     and a few other points, evaluated here from the files' terms;
#   NasaGlennCp.csv  the NASA Glenn 9-coefficient ideal-gas heat capacity
#     polynomials (shared/data/nasa-glenn-thermo.inp) of the same species.
# Run once by hand; the tests read only the CSV files.
# Usage: tools/helmholtz-fluid-references.py SHARED_DATA_DIR OUT_DIR
import os
import sys
import mpmath as mp

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from helmholtz_terms import Fluid, load, nasa_glenn_rows  # noqa: E402

mp.mp.dps = 30

# fluid class, fluid file, equation (its citation key in the file)
FLUIDS = [
    ("ammonia", "Ammonia", "TillnerRoth-DKV-1993"),
    ("n_heptane", "n-Heptane", "Span-IJT-2003B"),
    ("n_octane", "n-Octane", "Span-IJT-2003B"),
    ("R134a", "R134a", "TillnerRoth-JPCRD-1994"),
    ("R32", "R32", "TillnerRoth-JPCRD-1997"),
    ("R124", "R124", "deVries-ICR-1995"),
    ("carbon_dioxide", "CarbonDioxide", "Span-JPCRD-1996"),
    ("methane", "Methane", "Setzmann-JPCRD-1991"),
    ("ethane", "Ethane", "Buecker-JPCRD-2006"),
    # Not the equations the propane family holds (Miyamoto and Watanabe):
    # other reference equations of the same fluids, for loose checks.
    ("propane_lemmon", "n-Propane", "Lemmon-JCED-2009"),
    ("n_butane_buecker", "n-Butane", "Buecker-JPCRD-2006B"),
    ("isobutane_buecker", "IsoButane", "Buecker-JPCRD-2006B"),
    ("R113", "R113", "Marx-BOOK-1992"),
    ("R236ea", "R236EA", "Rui-FPE-2013"),
    ("R236fa", "R236FA", "Pan-FPE-2012"),
    ("R365mfc", "R365MFC", "Lemmon-JCED-2016-365227"),
    ("R1234yf", "R1234yf", "Richter-JCED-2011"),
    ("R1234ze_Z", "R1234ze(Z)", "Akasaka-DELFT-2013"),
    # Its n differ from ours past the ninth digit, its g is 0.99944.
    ("RC318", "RC318", "Platzer-BOOK-1990"),
    ("NEON", "Neon", "Katti-ACE-1986"),
    # The short forms that stand in for xenon's and krypton's regional
    # equations.
    ("XENON", "Xenon", "Lemmon-JCED-2006"),
    ("KRYPTON", "Krypton", "Lemmon-JCED-2006"),
    # Its exp(-g delta^2) holds the 1.0383171848^2 of delta_s.
    ("Fluorine", "Fluorine", "deReuck-BOOK-1990"),
    ("Hydrogen", "Hydrogen", "Leachman-JPCRD-2009"),
    ("ParaHydrogen", "ParaHydrogen", "Leachman-JPCRD-2009"),
    ("OrthoHydrogen", "OrthoHydrogen", "Leachman-JPCRD-2009"),
]
# The fluids whose residual part is evaluated at points (the classes with
# Gaussian terms, whose check states lie far from the terms' centres).
RESIDUAL_POINTS = ["R113", "R236ea", "R236fa", "R365mfc", "R1234yf",
                   "R1234ze_Z", "RC318", "Fluorine", "Hydrogen",
                   "ParaHydrogen", "OrthoHydrogen"]
# (tau, delta) of every such fluid, besides its Gaussian centres.
COMMON_POINTS = [(1.0, 1.0), (0.8, 0.3), (1.5, 2.5)]

# fluid class, species name in thermo.inp
SPECIES = [
    ("ammonia", "NH3"),
    ("n_heptane", "C7H16,n-heptane"),
    ("n_octane", "C8H18,n-octane"),
    ("R32", "CH2F2"),
    ("R23", "CHF3"),
    ("carbon_dioxide", "CO2"),
    ("methane", "CH4"),
    ("ethane", "C2H6"),
    ("propane", "C3H8"),
    ("n_butane", "C4H10,n-butane"),
    ("isobutane", "C4H10,isobutane"),
    ("NEON", "Ne"),
    ("XENON", "Xe"),
    ("KRYPTON", "Kr"),
    ("Fluorine", "F2"),
    # Normal hydrogen; the isomers' cp0 part from it below 300 K.
    ("Hydrogen", "H2"),
]


# A family of fluid classes with its own data files (PREFIX + "States.csv",
# "ResidualPoints.csv", "NasaGlennCp.csv"), so that the families' rows
# merge apart: the fluid classes, the Gaussian-term classes, the species.
FAMILIES = {
    "HexaneSiloxanes": (
        [("Hexane", "n-Hexane", "Span-IJT-2003B"),
         ("Cyclohexane", "CycloHexane", "Zhou-JPCRD-2014"),
         ("Deuterium", "Deuterium", "Richardson-JPCRD-2013"),
         ("Ethanol", "Ethanol", "Schroeder-JPCRD-2014"),
         ("n_undecane", "n-Undecane", "Aleksandrov-TE-2011"),
         ("R143a", "R143a", "LemmonJacobsen-JPCRD-2000"),
         ("MM", "MM", "Colonna-FPE-2006"),
         ("D4", "D4", "Colonna-FPE-2006"),
         ("D5", "D5", "Colonna-FPE-2006"),
         ("MD4M", "MD4M", "Colonna-FPE-2006"),
         ("MDM", "MDM", "Colonna-FPE-2008"),
         # Other reference equations of the fluids whose own the files
         # lack (Span and Wagner's SF6, the 14-term cyclopentane, the
         # 23-term R116, the 40-term carbon monoxide): loose checks only.
         ("SF6_guder", "SulfurHexafluoride", "Guder-JPCRD-2009"),
         ("Cyclopentane_gedanitz", "Cyclopentane", "Gedanitz-JCED-2015"),
         ("R116_lemmon", "R116", "Lemmon-JCED-2006"),
         ("CarbonMonoxide_lemmon", "CarbonMonoxide", "Lemmon-JCED-2006")],
        ["Cyclohexane", "Deuterium", "Ethanol"],
        [("SF6", "SF6"), ("Hexane", "C6H14,n-hexane"),
         ("Cyclopentane", "C5H10,cyclo-"), ("Cyclohexane", "C6H12,cyclo-"),
         ("Deuterium", "D2"), ("Ethanol", "C2H5OH"), ("R116", "C2F6"),
         ("CarbonMonoxide", "CO")]),
    # R143m, dimethyl ether, dimethyl carbonate, R161 and SES36; NASA
    # Glenn lists dimethyl ether alone of them.
    "EthersAndSingles": (
        [("R143m", "HFE143m", "Akasaka-IJR-2012"),
         ("DimethylEther", "DimethylEther", "Wu-JPCRD-2011"),
         ("dimethylcarbonate", "DimethylCarbonate", "Zhou-JPCRD-2011"),
         ("R161", "R161", "Wu-IJT-2012"),
         ("SES36", "SES36", "Thol-2012")],
        ["DimethylEther", "dimethylcarbonate", "R161", "SES36"],
        [("DimethylEther", "CH3OCH3")]),
}


def states(data_dir, fluids=FLUIDS):
    rows = []
    for cls, name, key in fluids:
        eos = load(data_dir, name, key)
        M = eos["molar_mass"]  # kg/mol
        R = eos["gas_constant"] / M / 1000.0  # kJ/kg-K
        for state, st in sorted(eos["STATES"].items()):
            rows.append("%s,%s,%.15g,%.15g,%.15g,%.15g,%.15g,%.15g" % (
                cls, state, st["T"], st["rhomolar"] * M, st["p"] / 1000.0,
                st["hmolar"] / M / 1000.0, st["smolar"] / M / 1000.0, R))
    return rows


def residual_points(data_dir, fluids=FLUIDS, which=RESIDUAL_POINTS):
    rows = []
    for cls, name, key in fluids:
        if cls not in which:
            continue
        eos = load(data_dir, name, key)
        fluid = Fluid(eos)
        points = list(COMMON_POINTS)
        for a in eos["alphar"]:
            if a["type"] == "ResidualHelmholtzGaussian":
                points += list(zip(a["gamma"], a["epsilon"]))
        for tau, delta in points:
            phir = float(fluid.phir(tau, delta))
            rows.append("%s,%.15g,%.15g,%.17g" % (cls, tau, delta, phir))
    return rows


def main():
    data_dir, out_dir = sys.argv[1], sys.argv[2]
    out = [
        "# Check states of the equations of state of our Helmholtz fluids,",
        "# from the STATES of the outside fluid files (shared/data/",
        "# coolprop-fluids, snapshot ea27c639): ammonia Tillner-Roth et al.",
        "# (1993), n-heptane and n-octane Span and Wagner (2003), R134a",
        "# Tillner-Roth and Baehr (1994), R32 Tillner-Roth and Yokozeki",
        "# (1997), R124 de Vries et al. (1995), carbon dioxide Span and",
        "# Wagner (1996), methane Setzmann and Wagner (1991), ethane Buecker",
        "# and Wagner (2006); propane Lemmon et al. (2009) and the butanes",
        "# Buecker and Wagner (2006), which are not the equations of our",
        "# propane family (loose checks only); R113 Marx et al. (1992),",
        "# R236ea Rui et al. (2013), R236fa Pan et al. (2012), R365mfc",
        "# Lemmon and Span (2016), R1234yf Richter et al. (2011), R1234ze(Z)",
        "# Akasaka et al. (2013), RC318 Platzer et al. (1990), neon Katti et",
        "# al. (1986), xenon and krypton Lemmon and Span (2006), fluorine",
        "# de Reuck (1990), the three hydrogens Leachman et al. (2009). Written by",
        "# tools/helmholtz-fluid-references.py. Per unit mass with each",
        "# file's molar mass: T K, rho kg/m3, p kPa, h kJ/kg, s kJ/kg-K, and",
        "# the equation's gas constant R kJ/kg-K; h and s are on the files'",
        "# own reference, so compare differences. The 'reducing' row gives",
        "# the reducing density only: its p, h and s are not the equation's",
        "# own at that point.",
        "fluid,state,T,rho,p,h,s,R",
    ] + states(data_dir)
    open(os.path.join(out_dir, "HelmholtzFluidStates.csv"), "w").write(
        "\n".join(out) + "\n")
    out = [
        "# The residual Helmholtz energy phir(tau, delta) of the equations",
        "# named in HelmholtzFluidStates.csv, from the terms of their outside",
        "# fluid files (shared/data/coolprop-fluids, snapshot ea27c639), at",
        "# the centres (gamma, epsilon) of their Gaussian terms and at a few",
        "# other points. Written by tools/helmholtz-fluid-references.py.",
        "fluid,tau,delta,phir",
    ] + residual_points(data_dir)
    open(os.path.join(out_dir, "HelmholtzResidualPoints.csv"), "w").write(
        "\n".join(out) + "\n")
    out = [
        "# NASA Glenn ideal-gas heat capacities cp0/R = a1/T^2 + a2/T + a3 +",
        "# a4 T + a5 T^2 + a6 T^3 + a7 T^4 (McBride, Zehe and Gordon, NASA/",
        "# TP-2002-211556; shared/data/nasa-glenn-thermo.inp), the interval",
        "# from T_low to T_high K. Written by",
        "# tools/helmholtz-fluid-references.py.",
        "fluid,species,T_low,T_high,a1,a2,a3,a4,a5,a6,a7",
    ] + nasa_glenn_rows(data_dir, SPECIES)
    open(os.path.join(out_dir, "NasaGlennCp.csv"), "w").write(
        "\n".join(out) + "\n")
    for prefix, (fluids, gaussian, species) in FAMILIES.items():
        family(data_dir, out_dir, prefix, fluids, gaussian, species)


def family(data_dir, out_dir, prefix, fluids, gaussian, species):
    names = ", ".join("%s (%s)" % (name, key) for _, name, key in fluids)
    out = [
        "# Check states of the equations of state of our Helmholtz fluids",
        "# from the STATES of the outside fluid files (shared/data/",
        "# coolprop-fluids, snapshot ea27c639), by fluid file and citation",
        "# key: " + names + ". Written by",
        "# tools/helmholtz-fluid-references.py; columns and units as in",
        "# HelmholtzFluidStates.csv (h and s on the files' own reference).",
        "fluid,state,T,rho,p,h,s,R",
    ] + states(data_dir, fluids)
    open(os.path.join(out_dir, prefix + "States.csv"), "w").write(
        "\n".join(out) + "\n")
    out = [
        "# The residual Helmholtz energy phir(tau, delta) of the equations",
        "# of " + prefix + "States.csv with Gaussian terms, from the files'",
        "# terms, at their centres and a few other points. Written by",
        "# tools/helmholtz-fluid-references.py.",
        "fluid,tau,delta,phir",
    ] + residual_points(data_dir, fluids, gaussian)
    open(os.path.join(out_dir, prefix + "ResidualPoints.csv"), "w").write(
        "\n".join(out) + "\n")
    out = [
        "# NASA Glenn ideal-gas heat capacities as in NasaGlennCp.csv",
        "# (shared/data/nasa-glenn-thermo.inp). Written by",
        "# tools/helmholtz-fluid-references.py.",
        "fluid,species,T_low,T_high,a1,a2,a3,a4,a5,a6,a7",
    ] + nasa_glenn_rows(data_dir, species)
    open(os.path.join(out_dir, prefix + "NasaGlennCp.csv"), "w").write(
        "\n".join(out) + "\n")


main()
