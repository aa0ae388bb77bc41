#!/usr/bin/python
# Ansible module: the NV bit images (logos) of a VR-K740 printer, registered when they changed.
# Copyright: the VR-K740 tool developers
# Apache License 2.0 (see LICENSE or https://www.apache.org/licenses/LICENSE-2.0)
# SPDX-License-Identifier: Apache-2.0
from __future__ import absolute_import, division, print_function

__metaclass__ = type

DOCUMENTATION = r'''
---
module: logo
short_description: Register NV bit images (logos) into a VR-K740 receipt printer
description:
  - Registers up to ten stored NV bit images of the working folder's C(NVBI) as the printer's NV bit images
    1 to n, with C(vrk740ctl nvb register --if-changed).
  - Logos cannot be read back from the printer. The tool keeps a fingerprint of the images it registered last
    on each printer in the working folder and skips when they match; a logo changed by another tool (or from
    another working folder) is not seen.
version_added: "1.2.0"
extends_documentation_fragment:
  - vrk740.printer.connection
options:
  workdir:
    description: The tool's working folder, whose C(NVBI) holds the images and which keeps the fingerprints.
    type: path
    required: true
  images:
    description: The names of the stored images (C(NVBI/NAME.NVB)), 1 to 10, in the order of their numbers.
    type: list
    elements: str
    required: true
  print:
    description:
      - Print each image under its label after registering.
      - Without it the printer prints a completion slip ("Completed Reg. NVBI Data") instead, unless I(slip) is false.
    type: bool
    default: true
  slip:
    description:
      - With I(print) false, whether the printer prints the completion slip. False leaves the paper untouched, for
        unattended runs.
    type: bool
    default: true
notes:
  - Check mode reports whether the images would be registered, by the same fingerprint, and sends nothing.
author:
  - The VR-K740 tool developers (!UNKNOWN)
'''

EXAMPLES = r'''
- name: The chain's logo as NV bit image 1
  vrk740.printer.logo:
    device: /dev/ttyUSB0
    workdir: /srv/vrk740
    images: [CHAINLOGO]
    print: false
    slip: false
'''

RETURN = r'''
changed:
  description:
    - Whether the images were sent (false when the printer got the same ones last time); in check mode, whether
      they would be.
  returned: always
  type: bool
images:
  description: The images' names in upper case.
  returned: always
  type: list
  elements: str
'''

from ansible.module_utils.basic import AnsibleModule
from ansible_collections.vrk740.printer.plugins.module_utils.vrk740ctl import COMMON_ARGS, DIFFERS, DONE, fail, run_ctl


def main():
    args = dict(COMMON_ARGS)
    # NV bit images go out without the printer-ID check, as in the window.
    del args['check_id']
    args.update(workdir=dict(type='path', required=True), images=dict(type='list', elements='str', required=True),
                print=dict(type='bool', default=True), slip=dict(type='bool', default=True))
    module = AnsibleModule(argument_spec=args, supports_check_mode=True)
    images = module.params['images']
    if not 1 <= len(images) <= 10:
        module.fail_json(msg='images takes 1 to 10 names')
    if module.params['print'] and not module.params['slip']:
        module.fail_json(msg='slip: false goes with print: false (printed images are the only print then)')
    command = ['nvb', 'register', '--if-changed']
    if not module.params['print']:
        command.append('--no-print')
        if not module.params['slip']:
            command.append('--no-slip')
    command += images
    if module.check_mode:
        command.append('--check')
    rc, document, err = run_ctl(module, command, module.params['workdir'])
    # In check mode "differs" is the answer "would be registered".
    if rc != DONE and not (module.check_mode and rc == DIFFERS):
        fail(module, rc, document, err)
    module.exit_json(changed=bool(document.get('changed')), images=document.get('images', []))


if __name__ == '__main__':
    main()
