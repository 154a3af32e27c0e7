# Orca writes its debug file through a block buffer; the test reads it while Orca runs, so the
# file named in QUORVANE_ORCA_LOG is opened line-buffered instead.
import builtins
import os

_log = os.environ.get("QUORVANE_ORCA_LOG")
_open = builtins.open


def _open_line_buffered(file, mode="r", *args, **kwargs):
    if _log and file == _log and "w" in mode and not args and "buffering" not in kwargs:
        kwargs["buffering"] = 1
    return _open(file, mode, *args, **kwargs)


builtins.open = _open_line_buffered
