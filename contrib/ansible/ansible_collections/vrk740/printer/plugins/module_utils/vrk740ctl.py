# Shared by the vrk740.printer modules: runs vrk740ctl with --json and reads its one JSON document.
# Copyright: the VR-K740 tool developers
# Apache License 2.0 (see LICENSE or https://www.apache.org/licenses/LICENSE-2.0)
# SPDX-License-Identifier: Apache-2.0
from __future__ import absolute_import, division, print_function

__metaclass__ = type

import json
import os
import tempfile

# Options every module takes, as argument_spec entries.
COMMON_ARGS = dict(
    device=dict(type='str', required=True),
    interface=dict(type='str', default='serial', choices=['serial', 'parallel', 'virtual', 'usb', 'lan']),
    workdir=dict(type='path'),
    check_id=dict(type='bool', default=False),
    busy_timeout=dict(type='int'),
    ctl=dict(type='path'),
    # The serial line for this run, over the working folder's settings file: the values of Set > Interface.
    baud=dict(type='int', choices=[1200, 2400, 4800, 9600, 19200]),
    parity=dict(type='str', choices=['none', 'odd', 'even']),
    data_bits=dict(type='int', choices=[7, 8]),
    stop_bits=dict(type='int', choices=[1, 2]),
    flow=dict(type='str', choices=['dtr/dsr', 'xon/xoff']),
)

# The module options of the serial line and vrk740ctl's options for them.
LINE_OPTIONS = (('baud', '--baud'), ('parity', '--parity'), ('data_bits', '--data-bits'),
                ('stop_bits', '--stop-bits'), ('flow', '--flow'))

# vrk740ctl's exit statuses.
DONE, FAILED, USAGE, DIFFERS = 0, 1, 2, 3


def prepare_workdir(module):
    """The working folder: the one given, or a fresh one with the data folders vrk740ctl needs."""
    if module.params['workdir']:
        return module.params['workdir']
    workdir = tempfile.mkdtemp(prefix='vrk740-')
    module.add_cleanup_file(workdir)
    for folder in ('NVBI', 'CmdData'):
        os.mkdir(os.path.join(workdir, folder))
        open(os.path.join(workdir, folder, 'Dummy'), 'w').close()
    return workdir


def run_ctl(module, command, workdir):
    """Runs vrk740ctl COMMAND for the module's printer. Returns (exit status, document, stderr)."""
    p = module.params
    ctl = p['ctl'] or module.get_bin_path('vrk740ctl', required=True)
    args = [ctl, '--json', '--workdir', workdir, '--device', p['device']]
    # A lan:HOST[:PORT] device brings its own interface.
    if not p['device'].startswith('lan:'):
        args += ['--interface', p['interface']]
    # test-print and nvb send without the printer-ID check, and refuse the option.
    if 'check_id' in p:
        args.append('--check-id' if p['check_id'] else '--no-check-id')
    if p['busy_timeout']:
        args += ['--busy-timeout', str(p['busy_timeout'])]
    for name, option in LINE_OPTIONS:
        if p[name] is not None:
            args += [option, str(p[name])]
    rc, out, err = module.run_command(args + command)
    try:
        document = json.loads(out)
    except ValueError:
        module.fail_json(msg='vrk740ctl gave no JSON document', rc=rc, stdout=out, stderr=err)
    return rc, document, err


def fail(module, rc, document, err, **result):
    module.fail_json(msg=document.get('error') or 'vrk740ctl failed', rc=rc, result=document.get('result'),
                     stderr=err, **result)
