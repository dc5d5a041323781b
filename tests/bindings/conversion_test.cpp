// Conversions between engine values and Python objects, reached through the
// probe module's functions (which use the same matching, conversion and
// renaming as Controller methods), and the construction of GameError.

#include "scenes.h"
#include "snippet_test.h"

namespace orlix::testing::py {
namespace {

// Passes Python objects through the probe functions into engine values and back, and compares the
// printed result, or the error's class and exact message, with the expected one. The first tables
// cover values coming in from Python, the later ones cached enum members, new Positions and the
// errors handed out to bots. The type cache is shared state: it keeps the classes it read when it
// was installed, so a row that rebinds a name in orlix and wants the cache to notice must install
// it again, and once more after putting the real class back.
Scene plain() { return standard_scene(); }

// Runs `body` with orlix.GameError bound to `replacement` in the type cache,
// then puts the real class back.
std::string with_game_error(const std::string& replacement, const std::string& body) {
  // `replacement` is spliced in as Python source, so "5" binds the name to the int 5. `body` has
  // to be a single line, because only its start is indented to fit the try block. The finally part
  // restores the class and the cache when `body` raises, and the error then travels on to the
  // test.
  return "real = orlix.GameError\norlix.GameError = " + replacement +
         "\nprobe.install_type_cache()\ntry:\n    " + body +
         "\nfinally:\n    orlix.GameError = real\n    probe.install_type_cache()";
}

// Runs `body`, again a single line, with no type cache in the current interpreter. The bodies are
// expected to raise, so the cache is installed again in a finally block; otherwise later lookups
// in this interpreter would fail too.
std::string without_cache(const std::string& body) {
  return "probe.remove_type_cache()\ntry:\n    " + body + "\nfinally:\n    probe.install_type_cache()";
}

// An object with both x and y is read through them; if either is missing, only a tuple of exactly
// two items will do. So T((3, 4)) with x = 'a' and y = 4 fails on 'a', but without y it falls back
// to (3, 4). Coordinates go through __index__, which makes True a 1, and must fit 32 signed bits:
// 2**31 is one too many. Only the TypeErrors name the argument; the length and range errors keep
// their plain text.
const std::vector<SnippetCase> kPositions = {
    {"FromPosition", plain, "probe.position(orlix.Position(3, 4))", value("(3, 4)")},
    {"FromAnyObjectWithXAndY", plain, "probe.position(type('P', (), {'x': 3, 'y': 4})())", value("(3, 4)")},
    {"FromTuple", plain, "probe.position((3, 4))", value("(3, 4)")},
    {"FromIndexObjects", plain,
     "class I:\n    def __init__(self, v): self.v = v\n    def __index__(self): return self.v\n"
     "result = probe.position((True, I(-7)))",
     value("(1, -7)")},
    // The attributes win over the tuple form, also when they fail to convert.
    {"StrXDoesNotFallBackToTuple", plain,
     "class T(tuple):\n    x = 'a'\n    y = 4\nresult = probe.position(T((3, 4)))",
     raises("TypeError", "argument 'pos': 'str' object cannot be interpreted as an integer")},
    {"OnlyXFallsBackToTuple", plain, "class T(tuple):\n    x = 'a'\nresult = probe.position(T((3, 4)))",
     value("(3, 4)")},
    {"ObjectWithOnlyX", plain, "probe.position(type('P', (), {'x': 3})())",
     raises("TypeError", "argument 'pos': 'P' object cannot be converted to 'PyTuple'")},
    {"ListIsNoTuple", plain, "probe.position([3, 4])",
     raises("TypeError", "argument 'pos': 'list' object cannot be converted to 'PyTuple'")},
    {"NoneIsNoPosition", plain, "probe.position(None)",
     raises("TypeError", "argument 'pos': 'NoneType' object cannot be converted to 'PyTuple'")},
    {"TupleOfThree", plain, "probe.position((3, 4, 5))",
     raises("ValueError", "expected tuple of length 2, but got tuple of length 3")},
    {"EmptyTuple", plain, "probe.position(())",
     raises("ValueError", "expected tuple of length 2, but got tuple of length 0")},
    {"TupleWithStr", plain, "probe.position(('3', 4))",
     raises("TypeError", "argument 'pos': 'str' object cannot be interpreted as an integer")},
    {"CoordinateBeyondInt32", plain, "probe.position((0, 2**31))",
     raises("OverflowError", "out of range integral type conversion attempted")},
    {"AttributeBeyondInt32", plain, "probe.position(type('P', (), {'x': -2**31 - 1, 'y': 0})())",
     raises("OverflowError", "out of range integral type conversion attempted")},
    {"Int32Limits", plain, "probe.position((-2**31, 2**31 - 1))", value("(-2147483648, 2147483647)")},
    {"OptionalOmittedOrNone", plain,
     "(probe.optional_position(), probe.optional_position(None), probe.optional_position(pos=(1, 2)))",
     value("(None, None, (1, 2))")},
};
// An omitted optional position and an explicit None both come out as None, so the called function
// cannot tell them apart.
ORLIX_SNIPPET_CASES(Positions, kPositions);

// Only the `value` attribute is read, so an object of another class will do as long as that value
// is a str or a subclass of it. The text has to match a name exactly, in case and in length:
// 'north' followed by a lone surrogate must not pass as 'north'. Text that does not match is a
// ValueError, a value that is no str is a TypeError naming the argument, and a missing `value` is
// Python's own AttributeError. Turrets are numbered 0 to 3 among themselves, not by their places
// 11 to 14 among the entity kinds.
const std::vector<SnippetCase> kDirections = {
    {"EveryMemberInOrder", plain, "[probe.direction(d) for d in orlix.Direction]",
     value("[0, 1, 2, 3, 4, 5, 6, 7, 8]")},
    {"AnyObjectWithAStrValue", plain,
     "class S(str): pass\nresult = probe.direction(type('D', (), {'value': S('west')})())", value("6")},
    {"CapitalLetter", plain, "probe.direction(type('D', (), {'value': 'North'})())",
     raises("ValueError", "invalid direction")},
    {"CenterSpeltWithEr", plain, "probe.direction(type('D', (), {'value': 'center'})())",
     raises("ValueError", "invalid direction")},
    // A text that UTF-8 cannot hold names no direction.
    {"LoneSurrogate", plain, "probe.direction(type('D', (), {'value': '\\ud800'})())",
     raises("ValueError", "invalid direction")},
    {"NameFollowedByALoneSurrogate", plain,
     "class S(str): pass\nresult = probe.direction(type('D', (), {'value': S('north\\udfff')})())",
     raises("ValueError", "invalid direction")},
    {"NoValue", plain, "probe.direction(object())",
     raises("AttributeError", "'object' object has no attribute 'value'")},
    {"ValueNotAStr", plain, "probe.direction(type('D', (), {'value': 3})())",
     raises("TypeError", "argument 'direction': 'int' object cannot be converted to 'PyString'")},
    {"TurretMembers", plain,
     "[probe.turret_type(t) for t in (orlix.EntityType.GUNNER, orlix.EntityType.SENTINEL, "
     "orlix.EntityType.BREACH, orlix.EntityType.LAUNCHER)]",
     value("[0, 1, 2, 3]")},
    {"NonTurretKind", plain, "probe.turret_type(orlix.EntityType.ROAD)",
     raises("ValueError",
            "turret_type must be one of EntityType.GUNNER, EntityType.SENTINEL, EntityType.BREACH, or "
            "EntityType.LAUNCHER")},
    {"TurretLoneSurrogate", plain, "probe.turret_type(type('T', (), {'value': 'gunner\\ud800'})())",
     raises("ValueError",
            "turret_type must be one of EntityType.GUNNER, EntityType.SENTINEL, EntityType.BREACH, or "
            "EntityType.LAUNCHER")},
    {"TurretValueNotAStr", plain, "probe.turret_type(type('T', (), {'value': b'gunner'})())",
     raises("TypeError", "argument 'turret_type': 'bytes' object cannot be converted to 'PyString'")},
};
ORLIX_SNIPPET_CASES(Directions, kDirections);

// A marker value is an unsigned 32-bit number, so 4294967295 is the last one accepted. The three
// ways to miss the range have different messages: 2**32 is merely out of range, -1 is refused as
// negative, and 2**64 does not even fit 64 bits. A float is refused rather than cut down to an
// int, since it has no __index__. In the surrogate row, position 2 is the index of the bad
// character, after 'h' and 'i'.
const std::vector<SnippetCase> kIntegers = {
    {"MarkerValueLargest", plain, "probe.marker_value(4294967295)", value("4294967295")},
    {"MarkerValueTooLarge", plain, "probe.marker_value(4294967296)",
     raises("OverflowError", "out of range integral type conversion attempted")},
    {"MarkerValueNegative", plain, "probe.marker_value(-1)",
     raises("OverflowError", "can't convert negative int to unsigned")},
    {"MarkerValueBeyond64Bits", plain, "probe.marker_value(2**64)",
     raises("OverflowError", "int too big to convert")},
    {"MarkerValueFromBool", plain, "probe.marker_value(True)", value("1")},
    {"MarkerValueFromStr", plain, "probe.marker_value('5')",
     raises("TypeError", "argument 'value': 'str' object cannot be interpreted as an integer")},
    {"Int32Largest", plain, "(probe.int32(2**31 - 1), probe.int32(-2**31))", value("(2147483647, -2147483648)")},
    {"Int32TooLarge", plain, "probe.int32(2**31)",
     raises("OverflowError", "out of range integral type conversion attempted")},
    {"Int32FromFloat", plain, "probe.int32(1.5)",
     raises("TypeError", "argument 'amount': 'float' object cannot be interpreted as an integer")},
    {"TextFromStrOrNone", plain, "class S(str): pass\nresult = (probe.text(S('hi')), probe.text(None))",
     value("('hi', None)")},
    // A text taken whole, not matched against names, is refused when UTF-8
    // cannot hold it.
    {"TextWithALoneSurrogate", plain, "probe.text('hi\\ud800')",
     raises("UnicodeEncodeError",
            "'utf-8' codec can't encode character '\\ud800' in position 2: surrogates not allowed")},
    {"TextFromBytes", plain, "probe.text(b'hi')",
     raises("TypeError", "argument 'message': 'bytes' object cannot be converted to 'PyString'")},
};
ORLIX_SNIPPET_CASES(Integers, kIntegers);

// Only a TypeError of exactly that class gains the argument's name, and it
// keeps the cause of the first error.
const std::vector<SnippetCase> kRenaming = {
    {"TypeErrorKeepsItsCause", plain,
     "class I:\n    def __index__(self):\n        raise TypeError('bad') from KeyError('k')\n"
     "try:\n    probe.int32(I())\nexcept TypeError as e:\n    result = (str(e), repr(e.__cause__))",
     value("(\"argument 'amount': bad\", \"KeyError('k')\")")},
    {"TypeErrorSubclassUnchanged", plain,
     "class Odd(TypeError): pass\nclass I:\n    def __index__(self):\n        raise Odd('bad')\n"
     "result = probe.int32(I())",
     raises("Odd", "bad")},
    {"OtherErrorsUnchanged", plain,
     "class I:\n    def __index__(self):\n        raise ZeroDivisionError('no')\nresult = probe.int32(I())",
     raises("ZeroDivisionError", "no")},
};
// In the first row TypeError('bad') becomes "argument 'amount': bad" and still has KeyError('k')
// as its cause. A subclass such as Odd has to pass untouched, since a renamed plain TypeError
// would lose the class that a bot may want to catch.
ORLIX_SNIPPET_CASES(Renaming, kRenaming);

// Every argument is matched before any is converted, and conversions run in
// the order of the signature, whatever the order of the keywords.
const std::vector<SnippetCase> kConversionOrder = {
    {"MatchingBeforeConversion", plain, "probe.new_position('a')",
     raises("TypeError", "probe.new_position() missing 1 required positional argument: 'y'")},
    {"SignatureOrderNotKeywordOrder", plain, "probe.new_position(y='a', x=[])",
     raises("TypeError", "argument 'x': 'list' object cannot be interpreted as an integer")},
};
// In the first row 'a' could not become an int, yet the missing y is what gets reported, so no
// conversion had been tried. In the second both values are bad and y is written first, but the
// error names x, which comes first in the signature.
ORLIX_SNIPPET_CASES(ConversionOrder, kConversionOrder);

// The numbers are the engine's own indices. The entity kinds are spelled out one by one, while the
// other families are compared with the iteration order of their Python enums, so reordering either
// side breaks a row. Several rows use `is`, because the cache has to hand out the very member that
// orlix holds, not an equal copy. probe.positions(n) makes (i, -i) for each i below n, so Picky
// refuses the third of three and its error reaches the caller in place of a partial list.
const std::vector<SnippetCase> kCachedObjects = {
    {"EntityKindsInEngineOrder", plain,
     "E = orlix.EntityType\nresult = [probe.cached('entity_type', k) for k in range(15)] == [E.BUILDER_BOT, "
     "E.CONVEYOR, E.SPLITTER, E.ARMOURED_CONVEYOR, E.BRIDGE, E.HARVESTER, E.FOUNDRY, E.ROAD, E.BARRIER, "
     "E.MARKER, E.CORE, E.GUNNER, E.SENTINEL, E.BREACH, E.LAUNCHER]",
     value("True")},
    {"SameObjectEveryTime", plain,
     "(probe.cached('entity_type', 10) is orlix.EntityType.CORE, probe.cached('entity_type', 0) is "
     "orlix.EntityType.BUILDER_BOT, probe.cached('entity_type', 14) is probe.cached('entity_type', 14) is "
     "orlix.EntityType.LAUNCHER)",
     value("(True, True, True)")},
    {"OtherFamilies", plain,
     "([probe.cached('team', i) for i in range(2)] == list(orlix.Team), [probe.cached('direction', i) for i in "
     "range(9)] == list(orlix.Direction), [probe.cached('environment', i) for i in range(4)] == "
     "list(orlix.Environment), [probe.cached('resource_type', i) for i in range(3)] == list(orlix.ResourceType))",
     value("(True, True, True, True)")},
    {"NewPositions", plain, "(probe.new_position(3, -1), probe.positions(3))",
     value("(Position(x=3, y=-1), [Position(x=0, y=0), Position(x=1, y=-1), Position(x=2, y=-2)])")},
    // The cache keeps the class it read; rebinding the name changes nothing.
    {"RebindingPositionChangesNothing", plain,
     "real = orlix.Position\norlix.Position = tuple\ntry:\n    result = probe.new_position(1, 2)\n"
     "finally:\n    orlix.Position = real",
     value("Position(x=1, y=2)")},
    {"PositionConstructorErrorReachesCaller", plain,
     "real = orlix.Position\nclass Picky(real):\n    def __new__(cls, x, y):\n"
     "        if x == 2: raise ValueError('no 2')\n        return super().__new__(cls, x, y)\n"
     "orlix.Position = Picky\nprobe.install_type_cache()\ntry:\n    result = probe.positions(3)\n"
     "finally:\n    orlix.Position = real\n    probe.install_type_cache()",
     raises("ValueError", "no 2")},
    // A collection while each Position is made finds every list whole: no
    // list with an empty slot (gc.get_referents skips empty slots).
    {"CollectionDuringPositionsSeesNoHalfBuiltList", plain,
     "import gc\nreal = orlix.Position\nhalf_built = []\nclass Collecting(real):\n"
     "    def __new__(cls, x, y):\n        gc.collect()\n"
     "        half_built.extend(o for o in gc.get_objects() if type(o) is list and len(gc.get_referents(o)) < len(o))\n"
     "        return super().__new__(cls, x, y)\n"
     "orlix.Position = Collecting\nprobe.install_type_cache()\ntry:\n    made = probe.positions(5)\n"
     "finally:\n    orlix.Position = real\n    probe.install_type_cache()\n"
     "result = (len(half_built), [(p.x, p.y) for p in made], all(type(p) is Collecting for p in made))",
     value("(0, [(0, 0), (1, -1), (2, -2), (3, -3), (4, -4)], True)")},
    {"NoCacheForLookups", plain, without_cache("probe.cached('team', 0)"),
     raises("EngineFault", "PyTypeCache not initialized for active interpreter")},
    {"NoCacheForPositions", plain, without_cache("probe.new_position(0, 0)"),
     raises("EngineFault", "PyTypeCache not initialized for active interpreter")},
};
// The collection row depends on a detail of lists: gc.get_referents yields one entry for each
// filled slot. A list made with length 5 and filled only up to its second item would report 2
// referents against a length of 5 and land in half_built. The Positions therefore have to exist
// before a list of their full length becomes visible to the collector, as their constructor can
// run bot code.
ORLIX_SNIPPET_CASES(CachedObjects, kCachedObjects);

// game_error raises the cached class, and turns to ValueError when there is no cache or the cached
// object is no class, as with 5. A class that is no exception is left for Python to refuse.
// to_game_error puts the qualified class name before the text, even for a GameError, so wrapping
// twice adds a second prefix. SystemExit and KeyboardInterrupt go through unchanged, because a
// bot's exit or an interrupt must not turn into a game error.
const std::vector<SnippetCase> kGameErrors = {
    {"FromCache", plain, "probe.game_error('Cannot build road')", raises("GameError", "Cannot build road")},
    {"CatchableAsException", plain,
     "try:\n    probe.game_error('Cannot build road')\nexcept Exception as e:\n    result = type(e) is "
     "orlix.GameError",
     value("True")},
    {"WithoutCache", plain, without_cache("probe.game_error('Cannot build road')"),
     raises("ValueError", "Cannot build road")},
    {"CachedGameErrorNoClass", plain, with_game_error("5", "probe.game_error('Cannot build road')"),
     raises("ValueError", "Cannot build road")},
    {"CachedGameErrorNoException", plain,
     with_game_error("type('NotAnError', (), {})", "probe.game_error('Cannot build road')"),
     raises("TypeError", "exceptions must derive from BaseException")},
    {"OtherErrorWrapped", plain, "probe.to_game_error(AttributeError('x'))", raises("GameError", "AttributeError: x")},
    {"GameErrorWrappedAgain", plain, "probe.to_game_error(orlix.GameError('Cannot build road'))",
     raises("GameError", "GameError: Cannot build road")},
    {"QualifiedClassName", plain,
     "class Outer:\n    class Inner(Exception): pass\nresult = probe.to_game_error(Outer.Inner('m'))",
     raises("GameError", "Outer.Inner: m")},
    {"StrFails", plain,
     "class Mute(Exception):\n    def __str__(self): raise RuntimeError\nresult = probe.to_game_error(Mute())",
     raises("GameError", "Mute: <exception str() failed>")},
    // A str() that succeeds but has no UTF-8 form (a lone surrogate) is kept,
    // escaped; it is no failed str().
    {"StrWithoutUtf8Form", plain, "probe.to_game_error(ValueError('a\\udc80b'))",
     raises("GameError", "ValueError: a\\udc80b")},
    {"SystemExitPasses", plain, "probe.to_game_error(SystemExit(3))", raises("SystemExit", "3")},
    {"KeyboardInterruptPasses", plain, "probe.to_game_error(KeyboardInterrupt('stop'))",
     raises("KeyboardInterrupt", "stop")},
    {"WrappedWithoutCache", plain, without_cache("probe.to_game_error(AttributeError('x'))"),
     raises("ValueError", "AttributeError: x")},
    {"InternalFaultBecomesEngineFault", plain,
     "try:\n    probe.raise_fault('append called before new_turn')\nexcept Exception:\n    result = 'caught'\n"
     "except BaseException as e:\n    result = (type(e).__mro__[1].__name__, e.args)",
     value("('BaseException', ('append called before new_turn',))")},
    // One class serves both teams' interpreters, so no bot may change it.
    {"EngineFaultClassIsImmutable", plain, "EngineFault.__str__ = lambda self: 'mine'",
     raises("TypeError", "cannot set '__str__' attribute of immutable type 'orlix_engine.EngineFault'")},
    {"EngineFaultLikeOtherExceptions", plain,
     "import weakref\nf = EngineFault('t')\nf.note = 1\nr = weakref.ref(f)\n"
     "alive = r() is f\ndel f\nresult = (alive, r() is None, issubclass(EngineFault, Exception), "
     "repr(EngineFault('t')))",
     value("(True, True, False, \"EngineFault('t')\")")},
    // Its subclasses would be listed on the one class object that every
    // interpreter shares: a mailbox between the units of both teams.
    {"EngineFaultTakesNoSubclass", plain, "class Mailbox(EngineFault): pass",
     raises("TypeError", "type 'orlix_engine.EngineFault' is not an acceptable base type")},
    {"NothingHangsOnEngineFault", plain,
     "try:\n    class Mailbox(EngineFault): pass\nexcept TypeError:\n    pass\n"
     "result = (EngineFault.__subclasses__(), type(probe.demo_controller()).__subclasses__())",
     value("([], [])")},
};
// The EngineFault rows keep apart what belongs to the class and what belongs to an instance. The
// class takes no new attributes and no subclasses, and even a failed attempt to subclass leaves
// nothing in __subclasses__(). Instances behave as usual: they take attributes and weak
// references, and the weak reference dies with `del f`. The direct base is BaseException, so a
// bot's `except Exception` does not swallow an internal fault.
ORLIX_SNIPPET_CASES(GameErrors, kGameErrors);

}  // namespace
}  // namespace orlix::testing::py
