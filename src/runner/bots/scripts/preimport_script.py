
import traceback, linecache, tokenize, reprlib, random
import math, cmath, heapq, collections, functools, itertools
import json, struct, hashlib, time, datetime, enum, re, copy
import base64, zlib, binascii, array, bisect, pickle, csv
import dataclasses, typing, operator, io, codecs, encodings
import decimal, fractions, statistics, unicodedata
import string, textwrap, numbers, pprint, pathlib
import os.path, logging, contextlib, abc, weakref, types
import inspect, warnings
