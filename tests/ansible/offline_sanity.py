"""ansible-test with Debian's packages and no network.

ansible-test gives each sanity test a virtual environment of its own and pip-installs pinned versions of
pylint, yamllint, voluptuous and the rest into it, which needs the network (first to fetch pip itself).
Here every such test gets one environment that sees the system's packages instead: Debian's pylint,
yamllint, python3-voluptuous and python3-pycodestyle. Usage: offline_sanity.py VENV ansible-test arguments...
"""
import os
import subprocess
import sys

from ansible_test._internal.host_configs import VirtualPythonConfig
from ansible_test._internal.io import write_json_file
import ansible_test._internal.commands.sanity as sanity

VENV = os.path.abspath(sys.argv.pop(1))


def system_virtualenv(args, python, name, coverage=False, minimize=False):
    """Stands in for ansible-test's own: the same environment for every test, with the system's packages."""
    venv_python = VirtualPythonConfig(version=python.version, path=os.path.join(VENV, 'bin', 'python'))
    if not os.path.exists(venv_python.path):
        subprocess.run([python.path, '-m', 'venv', '--system-site-packages', '--without-pip', VENV], check=True)
        # What ansible-test notes of each environment it makes: whether PyYAML has libyaml.
        write_json_file(os.path.join(VENV, 'meta.yaml.json'), sanity.yamlcheck(venv_python))
    return venv_python


# Set before the sanity tests' own modules (import, mypy) are loaded, so they take it too.
sanity.create_sanity_virtualenv = system_virtualenv

from ansible_test._internal import main  # noqa: E402

main(sys.argv)
