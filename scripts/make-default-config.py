#!/usr/bin/env python3
"""Writes data/Default_VANTIRO.vantiro, the 256-byte template configuration for New.

A one-off generator: the written file is kept in the repository, so python3 is needed only to
regenerate it, not to build or run anything.
"""
import pathlib

image = bytearray(256)


def put(position, *values):
    image[position:position + len(values)] = bytes(values)


put(0x0B, 0x01)              # product bits: battery load bit 0
put(0x0C, 2)                 # radio band 869.200 MHz
put(0x0D, 0x26, 0x07, 0x01)  # delivery date 26-07-01 (BCD)
put(0x22, 0x0B, 0x54)        # battery low threshold 2900
put(0x27, 0x26, 0x06, 0x15)  # production date 26-06-15 (BCD)
put(0x2A, 0x01, 0x23, 0x45)  # serial number
put(0x2D, 66)                # product type: push button
put(0x2E, 25)                # firmware type: standard transmitter
put(0x2F, 0x21)              # firmware version v2.1
put(0x30, 0x00, 0x00)        # radio ID: none yet
put(0x32, 0x35)              # 3 short, 5 long transmissions
put(0x33, 5)                 # bursts
put(0x34, 2)                 # delay between bursts, s
put(0x35, 0x80)              # send all bursts; individual group mode off
put(0x39, 24)                # radio test interval, h
put(0x3A, 3)                 # missed acknowledgements before sleep
put(0x3B, 24)                # battery test interval, h
put(0x3C, 1, 4, 5)           # alarm types: assistance call, battery low, radio test
put(0x60, 1)                 # equipment type
put(0x61, 0, 0, 0, 0)        # group code: not linked
put(0x65, *([0xFF] * 11))    # uninterpreted filler, preserved by every round trip

target = pathlib.Path(__file__).resolve().parent.parent / "data" / "Default_VANTIRO.vantiro"
target.write_bytes(bytes(image))
print(f"wrote {target} ({len(image)} bytes)")
