#!/usr/bin/python
# Ansible module: the memory-switch items of a VR-K740 printer, registered only when they differ.
# Copyright: the VR-K740 tool developers
# Apache License 2.0 (see LICENSE or https://www.apache.org/licenses/LICENSE-2.0)
# SPDX-License-Identifier: Apache-2.0
from __future__ import absolute_import, division, print_function

__metaclass__ = type

DOCUMENTATION = r'''
---
module: settings
short_description: Set the memory-switch items of a VR-K740 receipt printer
description:
  - Reads the printer's 28 memory-switch items with C(vrk740ctl apply), compares them with the wanted items
    and registers them only when they differ; then reads them back and verifies.
  - The wanted items are those of a command data file, or a mapping of file keys to values. Either way the
    items not named keep the VR-K740 defaults, as in a data file, so the printer ends up with exactly the
    items described.
  - Check mode compares only and sends no Set command. Diff mode shows the differing items, headed by the
    printer's device and the data file (or the task's items).
version_added: "1.2.0"
extends_documentation_fragment:
  - vrk740.printer.connection
options:
  workdir:
    description:
      - The tool's working folder (with C(NVBI/Dummy) and C(CmdData/Dummy)); its settings file gives the serial
        line's parameters.
      - Without it a fresh working folder with the defaults is used.
    type: path
  check_id:
    description: Check that the printer identifies itself as a VR-K740 before anything is sent.
    type: bool
    default: false
  file:
    description:
      - A command data file (C(.K74)) on the managed host, or the name of a data set in the working folder's C(CmdData).
      - Mutually exclusive with I(items).
    type: path
  items:
    description:
      - The wanted items as a mapping of data file keys (C(CodePage), C(Buzzer), C(CutAdjust), ...) to their
        values, each the list index, the adjustment's number or the value as the window shows it (C(CP860),
        C(OFF), C(-35)). C(man 5 vrk740-data) lists every key with its values.
      - Mutually exclusive with I(file).
    type: dict
  strict:
    description:
      - Fail before the printer is touched when a line of the data would not be applied (an unknown key, a value
        out of range).
    type: bool
    default: true
notes:
  - Supports check mode and diff mode.
  - The exit statuses of vrk740ctl are 0 done, 1 failed, 2 bad usage and 3 differs.
author:
  - The VR-K740 tool developers (!UNKNOWN)
'''

EXAMPLES = r'''
- name: The chain's memory switches
  vrk740.printer.settings:
    device: /dev/ttyUSB0
    items:
      CodePage: CP860
      Buzzer: "OFF"
      CutAdjust: -35

- name: The shop's data set from the working folder
  vrk740.printer.settings:
    device: lan:192.0.2.20
    workdir: /srv/vrk740
    file: SHOP
    check_id: true
'''

RETURN = r'''
changed:
  description: Whether the printer's items differed from the wanted ones (and, outside check mode, were registered).
  returned: always
  type: bool
verified:
  description: Whether the printer was read back and holds the wanted items.
  returned: success
  type: bool
differences:
  description:
    - The items that differed before, each with C(code), C(item), C(key), C(file) and C(printer) (entry texts),
      C(fileValue) and C(printerValue).
  returned: success
  type: list
  elements: dict
problems:
  description: Lines of the data that are not applied, each with C(line) and C(text).
  returned: always
  type: list
  elements: dict
'''

import datetime
import os
import tempfile

from ansible.module_utils.basic import AnsibleModule
from ansible_collections.vrk740.printer.plugins.module_utils.vrk740ctl import (
    COMMON_ARGS, DIFFERS, DONE, fail, prepare_workdir, run_ctl)


def data_file(module, items, workdir):
    """The items as a command data file in a scratch folder."""
    now = datetime.datetime.now()
    months = ['Jan', 'Feb', 'Mar', 'Apr', 'May', 'Jun', 'Jul', 'Aug', 'Sep', 'Oct', 'Nov', 'Dec']
    lines = ['VRK740TL  %02d.%s.%04d  %s' % (now.day, months[now.month - 1], now.year, now.strftime('%H:%M:%S'))]
    for key, value in items.items():
        if isinstance(value, bool):
            value = int(value)
        lines.append('%s=%s' % (key, value))
    handle, path = tempfile.mkstemp(suffix='.K74')
    module.add_cleanup_file(path)
    with os.fdopen(handle, 'w') as f:
        f.write('\r\n'.join(lines) + '\r\n')
    return path


def diff_text(differences, side):
    return ''.join('%s=%s (%s)\n' % (d['key'], d[side + 'Value'], d[side]) for d in differences)


def main():
    args = dict(COMMON_ARGS)
    args.update(file=dict(type='path'), items=dict(type='dict'), strict=dict(type='bool', default=True))
    module = AnsibleModule(argument_spec=args, mutually_exclusive=[('file', 'items')],
                           required_one_of=[('file', 'items')], supports_check_mode=True)
    workdir = prepare_workdir(module)
    path = module.params['file'] or data_file(module, module.params['items'], workdir)
    command = ['apply', path]
    if module.params['strict']:
        command.append('--strict')
    if module.check_mode:
        command.append('--check')
    rc, document, err = run_ctl(module, command, workdir)
    if rc not in (DONE, DIFFERS):
        fail(module, rc, document, err, problems=document.get('problems', []))
    differences = document.get('differences') or []
    result = dict(changed=bool(document.get('changed')), verified=bool(document.get('verified')),
                  differences=differences, problems=document.get('problems', []))
    if module._diff and differences:
        # Named for the user: the printer and the data as given, never the scratch file made of the items.
        result['diff'] = dict(before_header='printer ' + module.params['device'],
                              after_header=module.params['file'] or "the task's items",
                              before=diff_text(differences, 'printer'), after=diff_text(differences, 'file'))
    module.exit_json(**result)


if __name__ == '__main__':
    main()
