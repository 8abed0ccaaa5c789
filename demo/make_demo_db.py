#!/usr/bin/env python3
"""Writes the demo database: customers, invoices and their lines, with Italian names,
prices and dates. Deterministic; standard library only.

Usage: make_demo_db.py OUT.db [INVOICES] [LINES_PER_INVOICE]
  Without LINES_PER_INVOICE each invoice has 2 to 14 lines.
The tables are those the invoice benchmark reads:
  customers(id, name, city), invoices(numero, cliente_id, data, totale),
  lines(fattura, riga, descrizione, qta, prezzo).
"""
import datetime
import os
import random
import sqlite3
import sys

FIRST = ["Marco", "Giulia", "Luca", "Francesca", "Alessandro", "Chiara", "Matteo", "Sara",
         "Lorenzo", "Elena", "Davide", "Valentina", "Simone", "Martina", "Andrea", "Federica",
         "Giovanni", "Silvia", "Paolo", "Roberta", "Stefano", "Laura", "Riccardo", "Anna"]
LAST = ["Rossi", "Russo", "Ferrari", "Esposito", "Bianchi", "Romano", "Colombo", "Ricci",
        "Marino", "Greco", "Bruno", "Gallo", "Conti", "De Luca", "Mancini", "Costa",
        "Giordano", "Rizzo", "Lombardi", "Moretti", "Barbieri", "Fontana", "Santoro", "Mariani"]
COMPANY = ["S.r.l.", "S.p.A.", "S.n.c.", "& Figli", "Forniture", "Commerciale", "Impianti"]
CITIES = ["Roma", "Milano", "Napoli", "Torino", "Palermo", "Genova", "Bologna", "Firenze",
          "Bari", "Catania", "Venezia", "Verona", "Messina", "Padova", "Trieste", "Brescia",
          "Parma", "Prato", "Modena", "Reggio Emilia", "Perugia", "Livorno", "Ravenna", "Cagliari"]
ITEMS = ["Vite inox", "Bullone zincato", "Tubo in rame", "Cavo elettrico", "Interruttore",
         "Presa Schuko", "Guarnizione", "Rubinetto", "Valvola a sfera", "Raccordo ottone",
         "Pannello cartongesso", "Sacco cemento", "Piastrella gres", "Colla per piastrelle",
         "Vernice murale", "Pennello", "Rullo", "Nastro isolante", "Lampadina LED", "Faretto"]
ATTRS = ["M6x30", "M8x40", "diam. 16 mm", "3x2,5 mm2", "bianco", "nero", "1/2 pollice",
         "3/4 pollice", "60x60 cm", "25 kg", "10 litri", "classe A", "da esterno", "rinforzato"]


def main(path, invoices=300, lines_per_invoice=None):
    rnd = random.Random(20261218)
    if os.path.exists(path):
        os.remove(path)
    con = sqlite3.connect(path)
    cur = con.cursor()
    cur.executescript("""
        CREATE TABLE customers(id INTEGER PRIMARY KEY, name TEXT, city TEXT);
        CREATE TABLE invoices(numero INTEGER PRIMARY KEY, cliente_id INTEGER, data TEXT, totale REAL);
        CREATE TABLE lines(fattura INTEGER, riga INTEGER, descrizione TEXT, qta INTEGER, prezzo REAL);
        CREATE INDEX lines_fattura ON lines(fattura, riga);
    """)
    customers = []
    for cid in range(1, 121):
        if rnd.random() < 0.4:
            name = "%s %s %s" % (rnd.choice(LAST), rnd.choice(LAST), rnd.choice(COMPANY))
        else:
            name = "%s %s" % (rnd.choice(FIRST), rnd.choice(LAST))
        customers.append((cid, name, rnd.choice(CITIES)))
    cur.executemany("INSERT INTO customers VALUES (?,?,?)", customers)
    start = datetime.date(2026, 1, 2)
    rows, items = [], []
    for num in range(1, invoices + 1):
        day = start + datetime.timedelta(days=(num - 1) * 340 // invoices)
        count = lines_per_invoice or rnd.randint(2, 14)
        total = 0.0
        for riga in range(1, count + 1):
            qta = rnd.randint(1, 50)
            prezzo = round(rnd.uniform(0.5, 250.0), 2)
            total += qta * prezzo
            items.append((num, riga, "%s %s" % (rnd.choice(ITEMS), rnd.choice(ATTRS)), qta, prezzo))
        rows.append((num, rnd.randint(1, len(customers)), day.isoformat(), round(total, 2)))
    cur.executemany("INSERT INTO invoices VALUES (?,?,?,?)", rows)
    cur.executemany("INSERT INTO lines VALUES (?,?,?,?,?)", items)
    con.commit()
    con.close()


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    main(sys.argv[1], int(sys.argv[2]) if len(sys.argv) > 2 else 300,
         int(sys.argv[3]) if len(sys.argv) > 3 else None)
