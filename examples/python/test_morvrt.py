"""The Python host prints the fixture report (the demo with two variables) into a PDF."""

import glob
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import morvrt  # noqa: E402


class PrintReport(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="morvrt-py-")
        self.pdf_dir = os.path.join(self.dir, "pdf")
        os.mkdir(self.pdf_dir)
        os.environ["MORVANE_PDF_DIR"] = self.pdf_dir
        self.report = os.path.join(self.dir, "fatture.MRV")
        shutil.copy(os.environ["FIXTURE_REPORT"], self.report)

    def tearDown(self):
        shutil.rmtree(self.dir)

    def test_prints_the_report_with_its_variables_into_a_pdf(self):
        self.assertTrue(morvrt.print_report(
            self.report, variables={"INTESTAZIONE": "Copia è per Python", "ANNO": 2027},
            mode=morvrt.MODE_PRINT, printer="Morvane PDF"))
        pdfs = glob.glob(os.path.join(self.pdf_dir, "*.pdf"))
        self.assertEqual(len(pdfs), 1)
        text = subprocess.run(["pdftotext", "-layout", pdfs[0], "-"], check=True,
                              capture_output=True, text=True).stdout
        self.assertIn("Copia è per Python", text)
        self.assertIn("2027", text)

    def test_a_missing_variable_raises_the_librarys_error(self):
        with self.assertRaises(morvrt.PrintError) as raised:
            morvrt.print_report(self.report, variables={"NESSUNA": "x"}, printer="Morvane PDF")
        self.assertEqual(str(raised.exception), "Variabile <NESSUNA> non trovata")
        self.assertEqual(glob.glob(os.path.join(self.pdf_dir, "*.pdf")), [])

    def test_version(self):
        self.assertEqual(morvrt.version(), (2, 59))


if __name__ == "__main__":
    unittest.main()
