#!/usr/bin/env python3
"""Builds the .XLSX fixtures of the spreadsheet reader tests from the
ECMA-376 (Office Open XML) SpreadsheetML parts, written by hand here so
that the reader is tested against the standard, not against our writer.
Run from this folder: python3 make_sheets.py"""
import zipfile

NS = 'http://schemas.openxmlformats.org/spreadsheetml/2006/main'
RNS = 'http://schemas.openxmlformats.org/officeDocument/2006/relationships'
PNS = 'http://schemas.openxmlformats.org/package/2006/relationships'
REL = 'http://schemas.openxmlformats.org/officeDocument/2006/relationships/'

CONTENT_TYPES = f'''<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">
<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>
<Default Extension="xml" ContentType="application/xml"/>
<Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>
<Override PartName="/xl/worksheets/data.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>
<Override PartName="/xl/worksheets/other.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>
<Override PartName="/xl/strings.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml"/>
</Types>'''

ROOT_RELS = f'''<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Relationships xmlns="{PNS}">
<Relationship Id="rId1" Type="{REL}officeDocument" Target="xl/workbook.xml"/>
</Relationships>'''

# The first sheet is not sheet1.xml and its relationship is not rId1: the
# reader must follow the workbook's order and its relationships.
WORKBOOK = f'''<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<workbook xmlns="{NS}" xmlns:r="{RNS}">
<sheets>
<sheet name="Measured" sheetId="2" r:id="rId7"/>
<sheet name="Other" sheetId="1" r:id="rId3"/>
</sheets>
</workbook>'''

WORKBOOK_RELS = f'''<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Relationships xmlns="{PNS}">
<Relationship Id="rId3" Type="{REL}worksheet" Target="worksheets/other.xml"/>
<Relationship Id="rId7" Type="{REL}worksheet" Target="worksheets/data.xml"/>
<Relationship Id="rId9" Type="{REL}sharedStrings" Target="/xl/strings.xml"/>
</Relationships>'''

# Item 1 is rich text whose phonetic reading hint is no part of its value.
SHARED = f'''<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<sst xmlns="{NS}" count="4" uniqueCount="4">
<si><t>x</t></si>
<si><r><rPr><b/></rPr><t>y</t></r><r><t xml:space="preserve">_1</t></r><rPh sb="0" eb="1"><t>hint</t></rPh></si>
<si><t>m</t></si>
<si><t>kg &amp; s</t></si>
</sst>'''

# Rows: names (shared), units (shared and inline), then data: a number,
# a formula with its cached value, an inline string column, a cached
# string formula, a boolean; a styled empty cell far right holds no value
# and must not widen the table.
DATA_SHEET = f'''<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<worksheet xmlns="{NS}">
<dimension ref="A1:H5"/>
<sheetData>
<row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1" t="s"><v>1</v></c><c r="C1" t="inlineStr"><is><t>label</t></is></c></row>
<row r="2"><c r="A2" t="s"><v>2</v></c><c r="B2" t="s"><v>3</v></c><c r="C2" t="inlineStr"><is><r><t>-</t></r></is></c></row>
<row r="3"><c r="A3"><v>1.5</v></c><c r="B3"><f>A3*2</f><v>3</v></c><c r="C3" t="inlineStr"><is><t>first</t></is></c><c r="H3" s="1"/></row>
<row r="4"><c r="A4" t="n"><v>-2.5E-3</v></c><c r="B4"><f>A4*2</f><v>-5.0000000000000001E-3</v></c><c r="C4" t="str"><f>"sec"&amp;"ond"</f><v>second</v></c></row>
<row r="5"><c r="A5" t="b"><v>1</v></c><c r="C5" t="inlineStr"><is><t>third</t></is></c></row>
</sheetData>
</worksheet>'''

OTHER_SHEET = f'''<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<worksheet xmlns="{NS}"><sheetData><row r="1"><c r="A1"><v>99</v></c></row></sheetData></worksheet>'''

# Cells without references follow the previous cell and row.
UNREFERENCED_SHEET = f'''<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<x:worksheet xmlns:x="{NS}"><x:sheetData>
<x:row><x:c><x:v>1</x:v></x:c><x:c><x:v>2</x:v></x:c></x:row>
<x:row><x:c r="B2"><x:v>4</x:v></x:c></x:row>
</x:sheetData></x:worksheet>'''


def parts(sheet=DATA_SHEET, shared=SHARED, rels=WORKBOOK_RELS):
    p = {
        '[Content_Types].xml': CONTENT_TYPES,
        '_rels/.rels': ROOT_RELS,
        'xl/workbook.xml': WORKBOOK,
        'xl/_rels/workbook.xml.rels': rels,
        'xl/worksheets/data.xml': sheet,
        'xl/worksheets/other.xml': OTHER_SHEET,
    }
    if shared is not None:
        p['xl/strings.xml'] = shared
    return p


def write(name, p):
    with zipfile.ZipFile(name, 'w', zipfile.ZIP_DEFLATED) as z:
        for part, text in p.items():
            z.writestr(part, text)


def sheet_with(row_xml):
    return (f'<?xml version="1.0"?><worksheet xmlns="{NS}"><sheetData>'
            f'{row_xml}</sheetData></worksheet>')


write('standard.xlsx', parts())
write('unreferenced.xlsx', parts(sheet=UNREFERENCED_SHEET))

# Hostile files: each must be refused as damaged.
with open('hostile-not-zip.xlsx', 'wb') as f:
    f.write(b'PK\x03\x04 this is no zip archive at all' * 4)
no_sheet = parts()
del no_sheet['xl/worksheets/data.xml']
write('hostile-missing-sheet.xlsx', no_sheet)
no_book = parts()
del no_book['xl/workbook.xml']
write('hostile-missing-workbook.xlsx', no_book)
write('hostile-missing-strings.xlsx', parts(shared=None))
write('hostile-external-entity.xlsx', parts(sheet=(
    '<?xml version="1.0"?><!DOCTYPE worksheet [<!ENTITY e SYSTEM '
    '"file:///etc/passwd">]>' f'<worksheet xmlns="{NS}"><sheetData>'
    '<row r="1"><c r="A1" t="inlineStr"><is><t>&e;</t></is></c></row>'
    '</sheetData></worksheet>')))
write('hostile-entity-expansion.xlsx', parts(sheet=(
    '<?xml version="1.0"?><!DOCTYPE worksheet [<!ENTITY a "aaaaaaaaaa">'
    '<!ENTITY b "&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;">'
    '<!ENTITY c "&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;">]>'
    f'<worksheet xmlns="{NS}"><sheetData><row r="1"><c r="A1" '
    't="inlineStr"><is><t>&c;</t></is></c></row></sheetData></worksheet>')))
write('hostile-string-index.xlsx', parts(sheet=sheet_with(
    '<row r="1"><c r="A1" t="s"><v>4</v></c></row>')))
write('hostile-cell-name.xlsx', parts(sheet=sheet_with(
    '<row r="1"><c r="XFE1"><v>1</v></c></row>')))
write('hostile-far-corner.xlsx', parts(sheet=sheet_with(
    '<row r="1048576"><c r="XFD1048576"><v>1</v></c></row>')))
write('hostile-bad-xml.xlsx', parts(sheet=sheet_with(
    '<row r="1"><c r="A1"><v>1</v></row>')))
write('hostile-bad-number.xlsx', parts(sheet=sheet_with(
    '<row r="1"><c r="A1"><v>1.5.5</v></c></row>')))

# A sheet part declaring 4 GiB - 1 inflated bytes in both headers: the
# reader must refuse it from the declaration, before inflating anything.
write('hostile-huge-size.xlsx', parts())
with open('hostile-huge-size.xlsx', 'r+b') as f:
    data = bytearray(f.read())
    name = b'xl/worksheets/data.xml'
    pos = 0
    while True:
        pos = data.find(name, pos)
        if pos < 0:
            break
        if data[pos - 30:pos - 26] == b'PK\x03\x04':
            data[pos - 8:pos - 4] = b'\xff\xff\xff\xff'
        elif data[pos - 46:pos - 42] == b'PK\x01\x02':
            data[pos - 22:pos - 18] = b'\xff\xff\xff\xff'
        pos += len(name)
    f.seek(0)
    f.write(data)

# One shared string of 1000 characters in 100,000 cells: read, the cells
# refer to it instead of holding 100 MB of copies.
ONE_STRING = (f'<?xml version="1.0"?><sst xmlns="{NS}" count="100000" '
              f'uniqueCount="1"><si><t>{"w" * 1000}</t></si></sst>')
write('one-string-everywhere.xlsx', parts(
    shared=ONE_STRING,
    sheet=sheet_with(''.join(
        f'<row r="{r}">' + '<c t="s"><v>0</v></c>' * 100 + '</row>'
        for r in range(1, 1001)))))

# One shared string more than a workbook may have (4,194,304), all empty:
# refused by their number before room is made for them.
write('hostile-many-strings.xlsx', parts(
    shared=(f'<?xml version="1.0"?><sst xmlns="{NS}">' +
            '<si/>' * (4194304 + 1) + '</sst>')))
