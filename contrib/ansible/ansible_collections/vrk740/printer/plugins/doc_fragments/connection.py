# The options by which every vrk740.printer module reaches its printer, documented once.
# Copyright: the VR-K740 tool developers
# Apache License 2.0 (see LICENSE or https://www.apache.org/licenses/LICENSE-2.0)
# SPDX-License-Identifier: Apache-2.0
from __future__ import absolute_import, division, print_function

__metaclass__ = type


class ModuleDocFragment(object):
    DOCUMENTATION = r'''
options:
  device:
    description:
      - The printer's device on the managed host (C(/dev/ttyUSB0), a USB printer device), or C(lan:HOST[:PORT]).
    type: str
    required: true
  interface:
    description: How the printer is reached. Ignored for a C(lan:) device.
    type: str
    default: serial
    choices: [serial, parallel, virtual, usb, lan]
  busy_timeout:
    description: Seconds a busy printer may hold a byte before the run stops (vrk740ctl's default is 30).
    type: int
  ctl:
    description: The vrk740ctl program; by default the one found on C(PATH).
    type: path
  baud:
    description: The serial line's speed in bit/s for this run, over the working folder's settings file.
    type: int
    choices: [1200, 2400, 4800, 9600, 19200]
  parity:
    description: The serial line's parity for this run, over the settings file.
    type: str
    choices: [none, odd, even]
  data_bits:
    description: The serial line's data bits for this run, over the settings file.
    type: int
    choices: [7, 8]
  stop_bits:
    description: The serial line's stop bits for this run, over the settings file.
    type: int
    choices: [1, 2]
  flow:
    description: The serial line's flow control for this run, over the settings file.
    type: str
    choices: [dtr/dsr, xon/xoff]
'''
