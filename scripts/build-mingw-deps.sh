#!/usr/bin/env bash
# Placeholder until the mingw dependency build lands.
exit 0
