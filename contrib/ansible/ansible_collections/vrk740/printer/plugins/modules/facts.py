#!/usr/bin/python
# Ansible module: a VR-K740 printer's memory-switch items as facts.
# Copyright: the VR-K740 tool developers
# Apache License 2.0 (see LICENSE or https://www.apache.org/licenses/LICENSE-2.0)
# SPDX-License-Identifier: Apache-2.0
from __future__ import absolute_import, division, print_function

__metaclass__ = type

DOCUMENTATION = r'''
---
module: facts
short_description: Read the memory-switch items of a VR-K740 receipt printer as facts
description:
  - Reads the printer's 28 memory-switch items with C(vrk740ctl receive) and sets them as facts.
  - Changes nothing on the printer.
version_added: "1.2.0"
extends_documentation_fragment:
  - vrk740.printer.connection
options:
  workdir:
    description: The tool's working folder; without it a fresh one with the defaults is used.
    type: path
  check_id:
    description: Check that the printer identifies itself as a VR-K740 first.
    type: bool
    default: false
notes:
  - Supports check mode.
author:
  - The VR-K740 tool developers (!UNKNOWN)
'''

EXAMPLES = r'''
- name: Read the printer
  vrk740.printer.facts:
    device: /dev/ttyUSB0

- name: Show its code page
  ansible.builtin.debug:
    msg: "{{ vrk740_entries.CodePage }}"
'''

RETURN = r'''
ansible_facts:
  description: The printer's items.
  returned: success
  type: complex
  contains:
    vrk740_items:
      description: The 28 items by data file key, as numbers (C(CodePage) 3).
      type: dict
    vrk740_entries:
      description: The same items as the entry texts the window shows (C(CodePage) CP860).
      type: dict
'''

from ansible.module_utils.basic import AnsibleModule
from ansible_collections.vrk740.printer.plugins.module_utils.vrk740ctl import (
    COMMON_ARGS, DONE, fail, prepare_workdir, run_ctl)


def main():
    module = AnsibleModule(argument_spec=dict(COMMON_ARGS), supports_check_mode=True)
    rc, document, err = run_ctl(module, ['receive'], prepare_workdir(module))
    if rc != DONE:
        fail(module, rc, document, err)
    module.exit_json(changed=False, ansible_facts=dict(vrk740_items=document['items'],
                                                       vrk740_entries=document['entries']))


if __name__ == '__main__':
    main()
