#!/usr/bin/python3
# surface-tension-references.py - writes
# tests/properties/helmholtz/fluids/data/SurfaceTensions.csv: the surface
# tension of each real fluid at three temperatures between its triple and
# critical points, from the published correlation that the fluid's file in
# shared/data/coolprop-fluids cites (Mulero, Cachadina and Parra, J. Phys.
# Chem. Ref. Data 41 (2012) 043105; Mulero and Cachadina, J. Phys. Chem.
# Ref. Data 43 (2014) 023104), sigma = sum a_i (1 - T/Tc)^n_i with the
# correlation's own Tc, evaluated here.
# Run once by hand; the tests read only the CSV file.
# Usage: tools/surface-tension-references.py SHARED_DATA_DIR OUT_DIR
import json
import os
import sys

import mpmath as mp

mp.mp.dps = 30

# our substance name, fluid file
FLUIDS = [
    ("R123", "R123"), ("Nitrogen", "Nitrogen"),
    ("CarbonDioxide", "CarbonDioxide"), ("Oxygen", "Oxygen"),
    ("Helium", "Helium"), ("Ethylene", "Ethylene"),
    ("n-Pentane", "n-Pentane"), ("R32", "R32"), ("R134a", "R134a"),
    ("Ethane", "Ethane"), ("R23", "R23"), ("Ammonia", "Ammonia"),
    ("Methane", "Methane"), ("Propane", "n-Propane"),
    ("Isobutane", "IsoButane"), ("n-Butane", "n-Butane"), ("Neon", "Neon"),
    ("R22", "R22"), ("R152a", "R152A"), ("Argon", "Argon"),
    ("Isopentane", "Isopentane"), ("Propylene", "Propylene"),
    ("RC318", "RC318"), ("Methanol", "Methanol"), ("Hydrogen", "Hydrogen"),
    ("CarbonMonoxide", "CarbonMonoxide"), ("n-Hexane", "n-Hexane"),
    ("R125", "R125"), ("Xenon", "Xenon"), ("Cyclohexane", "CycloHexane"),
    ("Deuterium", "Deuterium"), ("Ethanol", "Ethanol"),
    ("n-Octane", "n-Octane"), ("R143a", "R143a"),
    ("SulfurHexafluoride", "SulfurHexafluoride"), ("n-Heptane", "n-Heptane"),
    ("R116", "R116"), ("R124", "R124"), ("Krypton", "Krypton"),
    ("HydrogenSulfide", "HydrogenSulfide"), ("n-Dodecane", "n-Dodecane"),
    ("Fluorine", "Fluorine"), ("Toluene", "Toluene"), ("R227ea", "R227EA"),
    ("R218", "R218"), ("R245fa", "R245fa"), ("R41", "R41"),
    ("n-Nonane", "n-Nonane"), ("R142b", "R142b"), ("n-Decane", "n-Decane"),
    ("ParaHydrogen", "ParaHydrogen"), ("MM", "MM"), ("D4", "D4"),
    ("Acetone", "Acetone"), ("R1234ze(E)", "R1234ze(E)"),
    ("SulfurDioxide", "SulfurDioxide"), ("Benzene", "Benzene"),
    ("DimethylEther", "DimethylEther"), ("MDM", "MDM"),
    ("NitrousOxide", "NitrousOxide"), ("R1234yf", "R1234yf"),
    ("R143m", "HFE143m"), ("o-Xylene", "o-Xylene"),
    ("Ethylbenzene", "EthylBenzene"), ("p-Xylene", "p-Xylene"),
    ("m-Xylene", "m-Xylene"), ("dimethylcarbonate", "DimethylCarbonate"),
    ("R161", "R161"), ("Neopentane", "Neopentane"),
    ("Isohexane", "Isohexane"), ("CarbonylSulfide", "CarbonylSulfide"),
    ("butene", "1-Butene"), ("isobutene", "IsoButene"),
    ("cis-2-butene", "cis-2-Butene"), ("trans-2-butene", "trans-2-Butene"),
    ("MD4M", "MD4M"), ("D5", "D5"), ("R236fa", "R236FA"),
    ("Cyclopentane", "Cyclopentane"), ("n-undecane", "n-Undecane"),
    ("R236ea", "R236EA"), ("R365mfc", "R365MFC"), ("R113", "R113"),
    ("R1233zd(E)", "R1233zd(E)"), ("R1234ze(Z)", "R1234ze(Z)"),
    ("DeuteriumOxide", "HeavyWater"), ("R40", "R40"),
    ("DiethylEther", "DiethylEther"), ("HydrogenChloride", "HydrogenChloride"),
    ("R1243zf", "R1243zf"), ("OrthoHydrogen", "OrthoHydrogen"),
    # Martin-Hou fluids: the same correlations of the pure fluids.
    ("R12", "R12"), ("R13", "R13"), ("R14", "R14"), ("R134a_MH", "R134a"),
    ("R1234yf_MH", "R1234yf"),
]
# Where between the triple point and Tc the rows lie.
FRACTIONS = ["0.2", "0.5", "0.8"]


def main():
    src, out = sys.argv[1], sys.argv[2]
    rows = []
    missing = []
    for name, fname in FLUIDS:
        with open(os.path.join(src, "coolprop-fluids", fname + ".json")) as f:
            d = json.load(f)
        st = d["ANCILLARIES"].get("surface_tension")
        if not st:
            missing.append(name)
            continue
        eos = d["EOS"][0]
        Tt = mp.mpf(str(eos["Ttriple"]))
        Tc = mp.mpf(str(st["Tc"]))
        for fr in FRACTIONS:
            T = mp.nint((Tt + mp.mpf(fr) * (Tc - Tt)) * 100) / 100
            sigma = mp.fsum(mp.mpf(str(a)) * (1 - T / Tc) ** mp.mpf(str(n))
                            for a, n in zip(st["a"], st["n"]))
            rows.append((name, mp.nstr(T, 8), mp.nstr(sigma, 12), st["BibTeX"]))
    path = os.path.join(out, "tests", "properties", "helmholtz", "fluids",
                        "data", "SurfaceTensions.csv")
    with open(path, "w") as f:
        f.write("# Surface tension [N/m] of the real fluids at T [K] from the\n")
        f.write("# published correlations (Mulero et al., J. Phys. Chem. Ref.\n")
        f.write("# Data 41 (2012) 043105 and 43 (2014) 023104), coefficients as\n")
        f.write("# shared/data/coolprop-fluids (snapshot ea27c639) holds them,\n")
        f.write("# evaluated by tools/surface-tension-references.py.\n")
        f.write("# No correlation there: " + ", ".join(missing) + ".\n")
        f.write("fluid,T,sigma,source\n")
        for r in rows:
            f.write(",".join(r) + "\n")


if __name__ == "__main__":
    main()
