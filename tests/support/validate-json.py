#!/usr/bin/env python3
"""Checks JSON documents against a schema: validate-json.py SCHEMA DOCUMENT...
Prints each violation and exits 1 when there is one."""
import json
import sys

import jsonschema

schema = json.load(open(sys.argv[1], encoding="utf-8"))
jsonschema.Draft202012Validator.check_schema(schema)
validator = jsonschema.Draft202012Validator(schema)
failed = False
for name in sys.argv[2:]:
    with open(name, encoding="utf-8") as report:
        for error in validator.iter_errors(json.load(report)):
            print(f"{name}: {'/'.join(map(str, error.absolute_path))}: {error.message}")
            failed = True
sys.exit(1 if failed else 0)
