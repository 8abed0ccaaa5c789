"""Print Morvane reports from Python through the runtime library libmorvrt.so (ctypes).

    import morvrt
    morvrt.print_report("/usr/share/morvane/demo/fatture.MRV",
                        variables={"ANNO": 2026, "INTESTAZIONE": "Copia"},
                        printer="Morvane PDF")

The library is found as MORVRT_LIBRARY names it, else as "libmorvrt.so.2" on the
loader's path; its memory manager as MORVMM_LIBRARY, else "libmorvmm.so.1". Texts cross
as Windows-1252. A print that fails raises PrintError with the library's last error.
"""

import ctypes
import os
import threading

__all__ = ["print_report", "PrintError", "version", "MODE_PREVIEW", "MODE_DIALOG", "MODE_PRINT"]

MODE_PREVIEW, MODE_DIALOG, MODE_PRINT = 0, 1, 2
_OPT_PRINTER = 103
_ENCODING = "cp1252"


class PrintError(RuntimeError):
    """The report did not print; the text is the library's last error."""


_CALLBACK = ctypes.CFUNCTYPE(ctypes.c_ubyte, ctypes.c_short)
_ShortString = ctypes.c_ubyte * 256


def _short(text):
    data = text.encode(_ENCODING)[:255]
    s = _ShortString()
    s[0] = len(data)
    for i, b in enumerate(data):
        s[i + 1] = b
    return s


def _from_short(s):
    return bytes(s[1:1 + s[0]]).decode(_ENCODING)


class _Library:
    def __init__(self):
        # The memory manager first, so that the runtime library finds it loaded.
        self.mm = ctypes.CDLL(os.environ.get("MORVMM_LIBRARY", "libmorvmm.so.1"),
                              mode=ctypes.RTLD_GLOBAL)
        self.rt = ctypes.CDLL(os.environ.get("MORVRT_LIBRARY", "libmorvrt.so.2"))
        self.thread = threading.get_ident()
        mm, rt = self.mm, self.rt
        mm.morvmm_copy.restype = ctypes.c_void_p
        mm.morvmm_copy.argtypes = [ctypes.c_char_p, ctypes.c_int]
        mm.morvmm_release.restype = None
        mm.morvmm_release.argtypes = [ctypes.c_void_p]
        rt.MRV_get_version.restype = ctypes.c_int
        rt.MRV_get_version.argtypes = []
        rt.MRV_get_last_error.restype = None
        rt.MRV_get_last_error.argtypes = [ctypes.c_int, ctypes.POINTER(_ShortString)]
        rt.MRV_open_and_print_proc.restype = ctypes.c_ubyte
        rt.MRV_open_and_print_proc.argtypes = [
            ctypes.c_void_p, ctypes.POINTER(_ShortString), ctypes.POINTER(_ShortString),
            ctypes.POINTER(_ShortString), ctypes.POINTER(_ShortString), _CALLBACK, ctypes.c_int,
            ctypes.c_void_p, ctypes.c_int, ctypes.c_void_p]
        rt.MRV_set_option.restype = ctypes.c_ubyte
        rt.MRV_set_option.argtypes = [ctypes.c_int, ctypes.c_int, ctypes.POINTER(_ShortString),
                                      ctypes.c_int, ctypes.c_void_p]
        rt.MRV_set_asciizvar_value.restype = ctypes.c_ubyte
        rt.MRV_set_asciizvar_value.argtypes = [ctypes.c_int, ctypes.POINTER(_ShortString),
                                               ctypes.c_char_p, ctypes.c_ubyte]
        for name in ("MRV_set_double_value", "MRV_set_longint_value"):
            f = getattr(rt, name)
            f.restype = ctypes.c_ubyte
        rt.MRV_set_double_value.argtypes = [ctypes.c_int, ctypes.c_void_p, ctypes.c_double,
                                            ctypes.c_ubyte]
        rt.MRV_set_longint_value.argtypes = [ctypes.c_int, ctypes.c_void_p, ctypes.c_int,
                                             ctypes.c_ubyte]

    def long_string(self, text):
        data = text.encode(_ENCODING)
        return self.mm.morvmm_copy(data, len(data))

    def last_error(self, job):
        out = _ShortString()
        self.rt.MRV_get_last_error(job, ctypes.byref(out))
        return _from_short(out)


_library = None


def _lib():
    global _library
    if _library is None:
        _library = _Library()
    return _library


def version():
    """The library's version as (major, minor)."""
    v = _lib().rt.MRV_get_version()
    return v // 256, v % 256


def _set_variable(lib, job, name, value):
    if isinstance(value, bool):
        value = "T" if value else "F"
    if isinstance(value, (int, float)):
        long_name = lib.long_string(name)
        try:
            if isinstance(value, int) and -2**31 <= value < 2**31:
                return lib.rt.MRV_set_longint_value(job, long_name, value, 1)
            return lib.rt.MRV_set_double_value(job, long_name, float(value), 1)
        finally:
            lib.mm.morvmm_release(long_name)
    return lib.rt.MRV_set_asciizvar_value(job, ctypes.byref(_short(name)),
                                          str(value).encode(_ENCODING), 1)


def print_report(path, variables=None, mode=MODE_PRINT, search_path="", printer=None,
                 alias="", connection=None, runs=1):
    """Prints the report file `path` (or a name found on `search_path`, folders separated
    by ";") with the variables given (name: value; numbers go as numbers). `printer` names
    the printer to use instead of the report's ("Morvane PDF" writes into
    $MORVANE_PDF_DIR); `connection` is a dict of connection parameters replacing the
    report's. Returns True, or raises PrintError."""
    lib = _lib()
    variables = dict(variables or {})
    folder, name = os.path.split(path)
    paths = ";".join(p for p in (folder, search_path) if p)
    failure = []

    def set_up(job):
        try:
            if printer is not None:
                text = ctypes.create_string_buffer(printer.encode(_ENCODING))
                lib.rt.MRV_set_option(job, 1, ctypes.byref(_short("")), _OPT_PRINTER,
                                      ctypes.cast(text, ctypes.c_void_p))
            for key, value in variables.items():
                if not _set_variable(lib, job, key, value):
                    failure.append(lib.last_error(job))
                    return 0
            return 1
        except Exception as e:  # nothing may unwind through the library
            failure.append(str(e))
            return 0

    callback = _CALLBACK(set_up)
    params = None
    if connection:
        params = lib.long_string(";".join("%s=%s" % kv for kv in connection.items()))
    try:
        done = lib.rt.MRV_open_and_print_proc(
            None, ctypes.byref(_short(alias)), ctypes.byref(_short(name)),
            ctypes.byref(_short(paths)), ctypes.byref(_short(name)), callback, mode, params,
            runs, None)
    finally:
        if params:
            lib.mm.morvmm_release(params)
    if not done:
        raise PrintError(failure[0] if failure else lib.last_error(1))
    return True
