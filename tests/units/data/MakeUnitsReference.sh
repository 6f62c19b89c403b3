#!/bin/sh
# MakeUnitsReference.sh - writes UnitsReference.txt: the factor of every
# unit of data/UNITS.TXT to the base units of its dimension, computed by
# GNU Units (Debian package "units") from its own definitions, so the test
# can hold the shipped factors against an independent source without
# running the program. Run it again after adding a unit.
set -eu
out="$(dirname "$0")/UnitsReference.txt"
version="$(units --version | head -n 1)"
package="$(dpkg-query -W -f '${Version}' units 2>/dev/null || echo unknown)"

# name in UNITS.TXT | expression for GNU Units | base units of the dimension
rows='
m|m|m
meter|meter|m
metre|metre|m
km|km|m
cm|cm|m
mm|mm|m
micron|micron|m
nm|nm|m
angstrom|angstrom|m
in|inch|m
inch|inch|m
ft|ft|m
yd|yd|m
mi|mile|m
mile|mile|m
nmi|nmi|m
mil|mil|m
ha|hectare|m^2
hectare|hectare|m^2
L|liter|m^3
liter|liter|m^3
litre|litre|m^3
mL|ml|m^3
gal|usgallon|m^3
gallon|usgallon|m^3
quart|quart|m^3
bbl|bbl|m^3
mph|mph|m/s
knot|knot|m/s
s|s|s
sec|sec|s
second|second|s
ms|ms|s
min|min|s
minute|minute|s
hr|hr|s
h|hour|s
hour|hour|s
day|day|s
week|week|s
yr|365 day|s
year|365 day|s
Hz|Hz|1/s
kHz|kHz|1/s
kg|kg|kg
g|g|kg
mg|mg|kg
tonne|tonne|kg
lbm|lb|kg
lb_m|lb|kg
lb|lb|kg
oz|oz|kg
grain|grain|kg
ton|shortton|kg
slug|slug|kg
K|K|K
C|degC|K
F|degF|K
R|degR|K
rad|radian|radian
radian|radian|radian
deg|degree|radian
degree|degree|radian
rev|revolution|radian
mol|mol|mol
mole|mole|mol
gmol|mol|mol
kmol|kmol|mol
lbmol|lb mol / g|mol
A|A|A
amp|amp|A
ampere|ampere|A
mA|mA|A
coulomb|coulomb|A s
V|V|kg m^2 / s^3 A
mV|mV|kg m^2 / s^3 A
kV|kV|kg m^2 / s^3 A
ohm|ohm|kg m^2 / s^3 A^2
Debye|debye|A s m
N|N|kg m / s^2
kN|kN|kg m / s^2
dyne|dyne|kg m / s^2
lbf|lbf|kg m / s^2
lb_f|lbf|kg m / s^2
kip|kip|kg m / s^2
kgf|kgf|kg m / s^2
pdl|poundal|kg m / s^2
Pa|Pa|kg / m s^2
kPa|kPa|kg / m s^2
MPa|MPa|kg / m s^2
GPa|GPa|kg / m s^2
mbar|millibar|kg / m s^2
bar|bar|kg / m s^2
atm|atm|kg / m s^2
psi|psi|kg / m s^2
psia|psi|kg / m s^2
ksi|ksi|kg / m s^2
torr|torr|kg / m s^2
mmHg|mmHg|kg / m s^2
inHg|inHg|kg / m s^2
J|J|kg m^2 / s^2
kJ|kJ|kg m^2 / s^2
MJ|MJ|kg m^2 / s^2
Btu|btu|kg m^2 / s^2
Btu_IT|btu|kg m^2 / s^2
Btu_th|btu_th|kg m^2 / s^2
cal|cal_th|kg m^2 / s^2
cal_th|cal_th|kg m^2 / s^2
cal_IT|cal_IT|kg m^2 / s^2
kcal|1000 cal_th|kg m^2 / s^2
erg|erg|kg m^2 / s^2
kWh|kWh|kg m^2 / s^2
eV|eV|kg m^2 / s^2
W|W|kg m^2 / s^3
kW|kW|kg m^2 / s^3
MW|MW|kg m^2 / s^3
hp|hp|kg m^2 / s^3
poise|poise|kg / m s
cP|centipoise|kg / m s
stokes|stokes|m^2 / s
cSt|centistokes|m^2 / s
cd|cd|cd
$|US$|US$
cent|cent|US$
%|percent|1
ppm|ppm|1
'

{
  echo "# UnitsReference.txt - factors of the units of data/UNITS.TXT to the"
  echo "# base units of their dimensions, computed by $version"
  echo "# (Debian package units $package) with MakeUnitsReference.sh:"
  echo "#   units -1 -t --digits 15 'EXPRESSION' 'BASE'"
  echo "# Temperatures are intervals (degF = 5/9 K); angles are in radians."
  echo "# Columns, separated by tabs: name, EXPRESSION, BASE, factor."
  echo "$rows" | while IFS='|' read -r name expr base; do
    [ -z "$name" ] && continue
    value="$(units -1 -t --digits 15 "$expr" "$base")"
    printf '%s\t%s\t%s\t%s\n' "$name" "$expr" "$base" "$value"
  done
} > "$out"
