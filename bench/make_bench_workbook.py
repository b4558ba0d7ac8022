#!/usr/bin/python3
"""Writes a bank-statement-like .xlsx of N rows for the workbook benchmark.

usage: make_bench_workbook.py ROWS OUT.xlsx

Columns: a default short date, a description (shared strings, mostly
unique), a reference (inline string), amount and balance (#,##0.00), and a
category (a few shared strings). Same arguments, same bytes.
"""
import random
import sys
import zipfile

MAIN_NS = "http://schemas.openxmlformats.org/spreadsheetml/2006/main"
REL_NS = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"
PKG_NS = "http://schemas.openxmlformats.org/package/2006/relationships"
CATEGORIES = ["Groceries", "Rent", "Salary", "Fuel", "Utilities", "Dining, Bars", "Travel"]
PAYEES = ["ACME Corp", "Corner Shop", "City Power", "Main St Diner", "Petrol 24", "Landlord Ltd"]


def escape(text):
    return text.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")


def col(index):
    return "ABCDEF"[index]


def build(rows, out):
    rng = random.Random(42)
    strings = ["Date", "Description", "Reference", "Amount", "Balance", "Category"] + CATEGORIES
    index = {s: i for i, s in enumerate(strings)}

    def shared(text):
        if text not in index:
            index[text] = len(strings)
            strings.append(text)
        return index[text]

    parts = ['<?xml version="1.0" encoding="UTF-8" standalone="yes"?><worksheet xmlns="%s">'
             '<dimension ref="A1:F%d"/><sheetData>' % (MAIN_NS, rows + 1)]
    parts.append('<row r="1">' + "".join('<c r="%s1" t="s"><v>%d</v></c>' % (col(i), i) for i in range(6))
                 + "</row>")
    balance = 10000.0
    for r in range(2, rows + 2):
        amount = round(rng.uniform(-900, 900), 2)
        balance = round(balance + amount, 2)
        description = "%s %s invoice %d" % (rng.choice(PAYEES), "payment" if amount < 0 else "credit",
                                            rng.randrange(1, 10 ** 7))
        parts.append(
            '<row r="%d"><c r="A%d" s="1"><v>%d</v></c><c r="B%d" t="s"><v>%d</v></c>'
            '<c r="C%d" t="inlineStr"><is><t>REF-%08d</t></is></c><c r="D%d" s="2"><v>%r</v></c>'
            '<c r="E%d" s="2"><v>%r</v></c><c r="F%d" t="s"><v>%d</v></c></row>'
            % (r, r, 43831 + r // 300, r, shared(description), r, r * 7, r, amount, r, balance, r,
               index[rng.choice(CATEGORIES)]))
    parts.append("</sheetData></worksheet>")
    sst = ('<?xml version="1.0" encoding="UTF-8"?><sst xmlns="%s" uniqueCount="%d">' % (MAIN_NS, len(strings))
           + "".join("<si><t>%s</t></si>" % escape(s) for s in strings) + "</sst>")
    styles = ('<?xml version="1.0" encoding="UTF-8"?><styleSheet xmlns="%s"><cellXfs count="3">'
              '<xf numFmtId="0"/><xf numFmtId="14"/><xf numFmtId="4"/></cellXfs></styleSheet>' % MAIN_NS)
    workbook = ('<?xml version="1.0" encoding="UTF-8"?><workbook xmlns="%s" xmlns:r="%s"><sheets>'
                '<sheet name="Statement" sheetId="1" r:id="rId1"/></sheets></workbook>' % (MAIN_NS, REL_NS))
    rels = ('<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="%s">'
            '<Relationship Id="rId1" Type="%s/worksheet" Target="worksheets/sheet1.xml"/>'
            '<Relationship Id="rId2" Type="%s/sharedStrings" Target="sharedStrings.xml"/>'
            '<Relationship Id="rId3" Type="%s/styles" Target="styles.xml"/></Relationships>'
            % (PKG_NS, REL_NS, REL_NS, REL_NS))
    root = ('<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="%s"><Relationship Id="rId1" '
            'Type="%s/officeDocument" Target="xl/workbook.xml"/></Relationships>' % (PKG_NS, REL_NS))
    with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED) as z:
        for name, text in (("_rels/.rels", root), ("xl/workbook.xml", workbook),
                           ("xl/_rels/workbook.xml.rels", rels), ("xl/styles.xml", styles),
                           ("xl/sharedStrings.xml", sst), ("xl/worksheets/sheet1.xml", "".join(parts))):
            info = zipfile.ZipInfo(name, date_time=(2021, 5, 1, 0, 0, 0))
            info.compress_type = zipfile.ZIP_DEFLATED
            z.writestr(info, text.encode("utf-8"))


if __name__ == "__main__":
    build(int(sys.argv[1]), sys.argv[2])
