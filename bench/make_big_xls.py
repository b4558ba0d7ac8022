#!/usr/bin/python3
"""Writes a bank-statement-like BIFF8 workbook of ROWS rows (at most 65,536,
the format's limit) for bench_biff. Needs Debian's python3-xlwt.

Usage: /usr/bin/python3 make_big_xls.py ROWS OUTPUT.xls
"""
import datetime
import sys

import xlwt


def main():
    rows = min(int(sys.argv[1]), 65536)
    book = xlwt.Workbook(encoding="utf-8")
    sheet = book.add_sheet("Statement")
    default_date = xlwt.easyxf(num_format_str="M/D/YY")
    money = xlwt.easyxf(num_format_str="#,##0.00")
    payees = ["Supermarket %d" % i for i in range(500)]
    headers = ["Date", "Payee", "Memo", "Amount", "Balance", "Reference"]
    for column, header in enumerate(headers):
        sheet.write(0, column, header)
    start = datetime.date(2020, 1, 1)
    balance = 1000.0
    for row in range(1, rows):
        amount = ((row * 7919) % 20000 - 10000) / 100.0
        balance += amount
        sheet.write(row, 0, start + datetime.timedelta(days=row % 1500), default_date)
        sheet.write(row, 1, payees[row % len(payees)])
        sheet.write(row, 2, "Card payment %06d, terminal %d" % (row, row % 97))
        sheet.write(row, 3, amount, money)
        sheet.write(row, 4, balance, money)
        sheet.write(row, 5, row * 13)
    book.save(sys.argv[2])


if __name__ == "__main__":
    main()
