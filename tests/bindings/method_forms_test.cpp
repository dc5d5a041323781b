// The forms that Controller methods are written in: a query whose rule
// failure becomes GameError, an action's check and commit under one write
// borrow, and the can_ twin's verdict, on a small rule of the probe's own
// (spending titanium); and the matcher on a module function's signature with
// defaults (run_game's).

#include "scenes.h"
#include "snippet_test.h"

namespace orlix::testing::py {
namespace {

// Team A starts with 500 titanium in the standard scene.
Scene plain() { return standard_scene(); }

// A GameError whose constructor reaches the game: it works only if the
// error is made after the borrow has ended.
std::string with_reentrant_game_error(const std::string& body) {
  // The body lands after four spaces inside the outer try, so its further lines must carry their
  // own indentation. The type cache is installed again after each change of orlix.GameError: first
  // so that the binding raises Reaching, then so that later snippets get the real class back even
  // when the body fails. Reaching spends through bot_b, which needs a write borrow and would be
  // refused while the failing call still held one. That spend must itself succeed, or it would
  // build another GameError and recurse. The expected 12 is the map width, and 499 is team B's 500
  // less 1.
  return "real = orlix.GameError\n"
         "class Reaching(real):\n"
         "    def __init__(self, message):\n"
         "        super().__init__(message, bot_a.get_map_width(), probe.spend(bot_b, 1))\n"
         "orlix.GameError = Reaching\nprobe.install_type_cache()\ntry:\n    " + body +
         "\nfinally:\n    orlix.GameError = real\n    probe.install_type_cache()";
}

// spend returns what is left: 20 from 500 gives 480, then 30 through gunner_a gives 450, because
// both units draw on team A. The limits are tested on both sides: 500 of 500 may be spent and 501
// may not, while titanium_above wants strictly more than its floor, so 100 gives 400 and 500
// fails. can_spend must leave the 500 untouched even when it says True. In the ghost row the 499
// shows that the fault gave back the write borrow, since the next spend could not start otherwise.
const std::vector<SnippetCase> kForms = {
    {"ActionCommitsAndReturns", plain,
     "(probe.spend(bot_a, 20), probe.spend(gunner_a, 30), bot_a.get_global_resources())",
     value("(480, 450, (450, 0))")},
    {"FailedCheckChangesNothing", plain,
     "try:\n    probe.spend(bot_a, 501)\nexcept orlix.GameError as e:\n    caught = e.args\n"
     "result = (caught, bot_a.get_global_resources())",
     value("(('Not enough titanium',), (500, 0))")},
    {"FirstFailingRuleReported", plain, "probe.spend(bot_a, -1)",
     raises("GameError", "Cannot spend a negative amount")},
    {"CanTwinGivesTheVerdict", plain,
     "(probe.can_spend(bot_a, 500), probe.can_spend(bot_a, 501), probe.can_spend(bot_a, -1), "
     "bot_a.get_global_resources())",
     value("(True, False, False, (500, 0))")},
    {"QueryRuleResult", plain, "(probe.titanium_above(bot_a, 100), probe.titanium_above(bot_b, 0))",
     value("(400, 500)")},
    {"QueryRuleFailure", plain, "probe.titanium_above(bot_a, 500)", raises("GameError", "Not above the floor")},
    {"GameErrorMadeAfterTheReadBorrow", plain,
     with_reentrant_game_error("try:\n        probe.titanium_above(bot_a, 900)\n    except real as e:\n"
                               "        result = e.args"),
     value("('Not above the floor', 12, 499)")},
    {"GameErrorMadeAfterTheWriteBorrow", plain,
     with_reentrant_game_error("try:\n        probe.spend(bot_a, 900)\n    except real as e:\n"
                               "        result = e.args"),
     value("('Not enough titanium', 12, 499)")},
    {"FaultInCheckLeavesTheStateUsable", scene_with_ghost,
     "try:\n    probe.spend(ghost, 1)\nexcept EngineFault as f:\n    caught = f.args\n"
     "result = (caught, probe.spend(bot_a, 1), probe.can_spend(bot_a, 1))",
     value("(('unknown unit',), 499, True)")},
    {"ActionArgumentsMatchedAndConverted", plain, "probe.spend(bot_a, amount='1')",
     raises("TypeError", "argument 'amount': 'str' object cannot be interpreted as an integer")},
};
// These rows cover the probe's titanium rule; the argument matching of run_game has its own table
// and suite below.
ORLIX_SNIPPET_CASES(MethodForms, kForms);

// Makes a row from the text between the parentheses of the call, so an empty string tests
// run_game() with no arguments at all. The scene is the plain one, since these rows are about the
// arguments and not the game.
SnippetCase run_game_call(std::string name, std::string call, Expect expect) {
  return {std::move(name), plain, "probe.run_game(" + call + ")", std::move(expect)};
}

// A successful call answers with all seven arguments after conversion, so a row shows both which
// defaults were filled in and what each value became: seed=True comes back as 1. The seed is an
// unsigned 64-bit number, so 2**64 - 1 passes, while 2**64 and -1 overflow with different
// messages. The eight integers would also fail as text, yet the count is what gets reported, so
// counting comes before conversion. None for replay is refused and does not stand for the default.
// The last row is written out because it reads the signature instead of calling.
const std::vector<SnippetCase> kRunGameSignature = {
    run_game_call("DefaultsFilledIn", "'a', 'b', '/e', 'm.map'",
                  value("('a', 'b', '/e', 'm.map', 'replay.replay26', 1, 0)")),
    run_game_call("AllSeven", "'a', 'b', '/e', 'm', 'r', 2**64 - 1, 5",
                  value("('a', 'b', '/e', 'm', 'r', 18446744073709551615, 5)")),
    run_game_call("KeywordsForDefaults", "'a', 'b', '/e', 'm', turn_timeout_ms=9, seed=True",
                  value("('a', 'b', '/e', 'm', 'replay.replay26', 1, 9)")),
    run_game_call("EightPositional", "1, 2, 3, 4, 5, 6, 7, 8",
                  raises("TypeError", "run_game() takes from 4 to 7 positional arguments but 8 were given")),
    run_game_call("MissingMapPath", "'a', 'b', '/e'",
                  raises("TypeError", "run_game() missing 1 required positional argument: 'map_path'")),
    run_game_call("MissingAll", "",
                  raises("TypeError", "run_game() missing 4 required positional arguments: 'player_a', "
                                      "'player_b', 'engine_root', and 'map_path'")),
    run_game_call("ReplayTwice", "'a', 'b', '/e', 'm', 'r', replay='s'",
                  raises("TypeError", "run_game() got multiple values for argument 'replay'")),
    run_game_call("UnknownKeyword", "'a', 'b', '/e', 'm', timeout=1",
                  raises("TypeError", "run_game() got an unexpected keyword argument 'timeout'")),
    run_game_call("NegativeSeed", "'a', 'b', '/e', 'm', seed=-1",
                  raises("OverflowError", "can't convert negative int to unsigned")),
    run_game_call("SeedBeyond64Bits", "'a', 'b', '/e', 'm', seed=2**64",
                  raises("OverflowError", "int too big to convert")),
    run_game_call("FloatSeed", "'a', 'b', '/e', 'm', seed=1.5",
                  raises("TypeError", "argument 'seed': 'float' object cannot be interpreted as an integer")),
    run_game_call("BytesPlayer", "b'a', 'b', '/e', 'm'",
                  raises("TypeError", "argument 'player_a': 'bytes' object cannot be converted to 'PyString'")),
    run_game_call("NoneReplayIsNoText", "'a', 'b', '/e', 'm', replay=None",
                  raises("TypeError", "argument 'replay': 'NoneType' object cannot be converted to 'PyString'")),
    {"TextSignature", plain,
     "(probe.run_game.__text_signature__, str(__import__('inspect').signature(probe.run_game)))",
     value("('(player_a, player_b, engine_root, map_path, replay=\"replay.replay26\", seed=1, turn_timeout_ms=0)', "
           "\"(player_a, player_b, engine_root, map_path, replay='replay.replay26', seed=1, turn_timeout_ms=0)\")")},
};
// Registered apart from MethodForms, so a failure in matching or converting run_game's arguments
// shows under its own suite name.
ORLIX_SNIPPET_CASES(RunGameSignature, kRunGameSignature);

}  // namespace
}  // namespace orlix::testing::py
