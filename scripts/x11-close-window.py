#!/usr/bin/env python3
"""Asks X11 windows to close as a window manager does when the user clicks
their close box: it sends each one a WM_DELETE_WINDOW message (the program
decides what closing means). Works without a window manager, as under Xvfb.

Usage: scripts/x11-close-window.py WINDOW_ID...   (DISPLAY names the server)
"""
import ctypes
import sys

CLIENT_MESSAGE = 33
NO_EVENT_MASK = 0


class ClientMessageEvent(ctypes.Structure):
    _fields_ = [
        ("type", ctypes.c_int),
        ("serial", ctypes.c_ulong),
        ("send_event", ctypes.c_int),
        ("display", ctypes.c_void_p),
        ("window", ctypes.c_ulong),
        ("message_type", ctypes.c_ulong),
        ("format", ctypes.c_int),
        ("data", ctypes.c_long * 5),
    ]


class Event(ctypes.Union):
    _fields_ = [("client", ClientMessageEvent), ("pad", ctypes.c_long * 24)]


def main(ids):
    if not ids:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    x11 = ctypes.CDLL("libX11.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XInternAtom.restype = ctypes.c_ulong
    x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.POINTER(Event)]
    x11.XFlush.argtypes = [ctypes.c_void_p]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
    display = x11.XOpenDisplay(None)
    if not display:
        print("x11-close-window: cannot open the display", file=sys.stderr)
        return 1
    protocols = x11.XInternAtom(display, b"WM_PROTOCOLS", 0)
    delete = x11.XInternAtom(display, b"WM_DELETE_WINDOW", 0)
    failed = 0
    for text in ids:
        event = Event()
        event.client.type = CLIENT_MESSAGE
        event.client.window = int(text, 0)
        event.client.message_type = protocols
        event.client.format = 32
        event.client.data[0] = delete
        event.client.data[1] = 0  # CurrentTime
        if not x11.XSendEvent(display, event.client.window, 0, NO_EVENT_MASK, ctypes.byref(event)):
            print(f"x11-close-window: could not send to window {text}", file=sys.stderr)
            failed = 1
    x11.XFlush(display)
    x11.XCloseDisplay(display)
    return failed


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
