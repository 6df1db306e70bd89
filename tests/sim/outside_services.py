#!/usr/bin/env python3
"""Whole-program runs of the simulator against the local stand-ins of the outside services.

    outside_services.py <tiptoe-sim> <case>

Each case runs the simulator in a fresh data folder, reads its trace (JSON lines) and the stand-ins'
own records under <data>/outside/, and exits 1 with the reason when the run did not behave."""
import http.server
import json
import os
import subprocess
import sys
import tempfile
import threading

SIM = sys.argv[1]
CASE = sys.argv[2]
WORK = tempfile.mkdtemp(prefix="tiptoe-outside-")
DATA = os.path.join(WORK, "data")


def fail(why, trace=None):
    print(f"outside_services {CASE}: {why}")
    if trace:
        print("--- trace (without store writes):")
        for r in trace:
            if r["event"] != "PrefsSet":
                print(json.dumps(r)[:300])
    sys.exit(1)


def write(name, text):
    path = os.path.join(WORK, name)
    with open(path, "w") as f:
        f.write(text)
    return path


def run(name, inputs="", seconds=8, services=None, expect_rc=0):
    """One launch; returns (trace records, stderr)."""
    trace_path = os.path.join(WORK, name + ".jsonl")
    args = [SIM, "--data-dir", DATA, "--seconds", str(seconds), "--trace", trace_path,
            "--input", write(name + ".txt", inputs)]
    if services:
        args += ["--services", write(name + "-services.json", json.dumps(services))]
    done = subprocess.run(args, capture_output=True, text=True, timeout=120)
    if done.returncode != expect_rc:
        fail(f"{name}: exit code {done.returncode}, not {expect_rc}\n{done.stderr}")
    trace = []
    if os.path.exists(trace_path):
        with open(trace_path) as f:
            trace = [json.loads(line) for line in f if line.strip()]
    return trace, done.stderr


def events(trace, name):
    return [r["args"] for r in trace if r["event"] == name]


def launch_event(trace):
    for args in events(trace, "Outside.Firebase.LogEvent"):
        if args[0] == "LogAppLaunchEvent":
            return dict((k, v) for k, v in args[1])
    return None


def summary(trace):
    for args in events(trace, "Outside.GoogleAnalytics.LogEvent"):
        if args[0] == "LogAppLaunchEvent":
            return args[1]
    return None


# The splash screen takes the first seconds; a hold from 5 s on clears level 1 by 28.5 s.
CLEAR_LEVEL_ONE = "5 down\n31 up\n31.5 call NextLevel\n34 down\n"
FAIL_AT_SIX = "5 down\n6 call GameOver\n"


class Remote(http.server.BaseHTTPRequestHandler):
    document = b"{}"

    def do_GET(self):
        self.send_response(200)
        self.send_header("Content-Type", "application/json")
        self.send_header("Content-Length", str(len(Remote.document)))
        self.end_headers()
        self.wfile.write(Remote.document)

    def log_message(self, *args):
        pass


def serve(document):
    Remote.document = json.dumps(document).encode()
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Remote)
    server.timeout = 5
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server, f"http://127.0.0.1:{server.server_address[1]}/remote.json"


def case_progress_is_kept():
    trace, _ = run("first", CLEAR_LEVEL_ONE, seconds=36)
    if [2] not in events(trace, "OnLevelStarted"):
        fail("level 2 never started in the first launch", trace)
    trace, _ = run("second", "", seconds=3)
    loaded = events(trace, "OnLevelLoaded")
    if loaded[:1] != [[2]]:
        fail(f"the relaunch loaded {loaded[:1]}, not level 2", trace)
    launch = launch_event(trace)
    if not launch:
        fail("no launch event in the relaunch", trace)
    if (launch["GameLaunchCount"], launch["HighScoreLevel"], launch["TotalAttempts"], launch["TotalVideosWatched"]) != (2, 2, 0, 0):
        fail(f"launch counters {launch}", trace)
    text = summary(trace) or ""
    if not text.startswith("GameLaunch: 2 HighScoreLevel: 2 TotalAttempts: 0 TotalVideosWatched: 0 FbIds:   Installed: "):
        fail(f"launch summary '{text}'", trace)
    # The analytics stand-in wrote what it received into the data folder.
    with open(os.path.join(DATA, "outside", "Firebase.jsonl")) as f:
        lines = [json.loads(line) for line in f]
    if sum(1 for l in lines if l["call"] == "LogEvent" and l["args"][0] == "LogAppLaunchEvent") != 2:
        fail("Firebase.jsonl does not hold one launch event per launch")


def case_fresh_install_offers_a_continue():
    trace, _ = run("fresh", FAIL_AT_SIX)
    offers = events(trace, "ContinueAllowance")
    if offers != [[1, True]]:
        fail(f"continue allowance at the failure {offers}, not one continue with a video ready", trace)


def case_continue_through_the_rewarded_video():
    # The level-failed screen's continue button plays a rewarded video; its reward continues.
    trace, _ = run("continue", FAIL_AT_SIX + "6.5 up\n9 click InputCanvas/LevelFailedPanel/ContinuePanel/ContinueButton\n",
                   seconds=16, services={"ads": {"rewardedSeconds": 3}})
    order = [r["event"] for r in trace if r["event"] in (
        "Outside.AdMediation.ShowRewardedVideo", "Outside.AdMediation.onRewardedVideoAdRewarded", "OnContinueLevel",
        "Outside.AdMediation.onRewardedVideoAdClosed")]
    if order != ["Outside.AdMediation.ShowRewardedVideo", "Outside.AdMediation.onRewardedVideoAdRewarded", "OnContinueLevel",
                 "Outside.AdMediation.onRewardedVideoAdClosed"]:
        fail(f"rewarded continue went {order}", trace)
    continued = [a for a in events(trace, "Outside.Firebase.LogEvent") if a[0] == "LevelContinued"]
    if not continued or dict((k, v) for k, v in continued[0][1])["MaxContinueAmount"] != 1:
        fail(f"LevelContinued {continued}", trace)
    if not [a for a in events(trace, "Outside.Firebase.LogEvent") if a[0] == "ad_show" and a[1][0] == ["Type", "reward"]]:
        fail("the reward was not reported", trace)


def case_remote_values_are_fetched_then_kept():
    server, url = serve({"ConfigVersion": "7.3", "MaxContinueAmount": "3", "IsAdsEnabled": "true"})
    try:
        trace, _ = run("online", FAIL_AT_SIX, services={"remoteConfig": {"url": url}})
    finally:
        server.shutdown()
        server.server_close()
    if events(trace, "Service.OnFirebaseRemotConfigUpdated") != [[True]]:
        fail("the fetch from the local server did not succeed", trace)
    if events(trace, "ContinueAllowance") != [[3, True]]:
        fail(f"allowance {events(trace, 'ContinueAllowance')} after fetching 3", trace)
    # The server is gone: the fetch fails and the cached values are in force from the start.
    trace, err = run("offline", FAIL_AT_SIX, services={"remoteConfig": {"url": url, "timeoutSeconds": 3}})
    done = events(trace, "Outside.RemoteConfig.OnFetchComplete")
    if not done or done[0][:2] != ["failure", "error"]:
        fail(f"fetch outcome {done} with the server gone", trace)
    if events(trace, "Service.OnFirebaseRemotConfigUpdated") != [[False]]:
        fail("the failed fetch was not announced as failed", trace)
    if events(trace, "ContinueAllowance") != [[3, True]]:
        fail("the cached allowance of 3 is not in force after the failed fetch", trace)
    if "Config: 7.3" not in (summary(trace) or ""):
        fail(f"launch summary '{summary(trace)}' does not carry the cached version", trace)
    if "fetch failed (error)" not in err:
        fail(f"no clear message for the failed fetch: {err}")


def case_ads_that_never_fill():
    remote = write("remote.json", json.dumps({"IsInterstitialEnabled": "true", "InterstitialGameOverCounter": "1"}))
    services = {"remoteConfig": {"url": "file://" + remote}, "ads": {"fill": "never", "loadLatency": 0.2}}
    trace, _ = run("nofill", FAIL_AT_SIX + "7 call ReloadLevel\n8 down\n9 call GameOver\n10 call ReloadLevel\n",
                   seconds=12, services=services)
    if events(trace, "Outside.AdMediation.onInterstitialAdReady") or events(trace, "Outside.AdMediation.ShowInterstitial"):
        fail("an interstitial was ready or shown although nothing fills", trace)
    if not events(trace, "Outside.AdMediation.onInterstitialAdLoadFailed"):
        fail("no failed interstitial load", trace)
    if events(trace, "ContinueAllowance")[:1] != [[1, False]]:
        fail(f"allowance {events(trace, 'ContinueAllowance')}: no video can be ready", trace)
    shown = [a for a in events(trace, "Outside.Firebase.LogEvent") if a[0] == "ad_show"]
    if shown:
        fail(f"ad_show events without any ad: {shown}", trace)


def case_remote_document_not_json():
    remote = write("remote.json", "{ this is not json")
    trace, err = run("badjson", "", seconds=2, services={"remoteConfig": {"url": "file://" + remote}})
    done = events(trace, "Outside.RemoteConfig.OnFetchComplete")
    if not done or done[0][:2] != ["failure", "invalid"]:
        fail(f"fetch outcome {done} for a document that is not JSON", trace)
    if "not JSON" not in err:
        fail(f"no clear message naming the broken document: {err}")
    if events(trace, "Service.OnFirebaseRemotConfigUpdated") != [[False]]:
        fail("subscribers did not hear of the failed fetch", trace)


def case_completion_is_reported_a_second_later():
    remote = write("remote.json", json.dumps({"IsInterstitialEnabled": "true", "InterstitialOnLevelComplete": "true",
                                              "InterstitialLevelCompleteCounter": "1"}))
    services = {"remoteConfig": {"url": "file://" + remote}, "ads": {"loadLatency": 0.2, "interstitialSeconds": 1}}
    trace, _ = run("complete", "4.5 down\n", seconds=33, services=services)
    index = {r["event"]: i for i, r in reversed(list(enumerate(trace)))}
    completed = next((r for r in trace if r["event"] == "OnLevelCompleted"), None)
    report = next((r for r in trace if r["event"] == "Outside.Firebase.LogEvent" and r["args"][0] == "LevelCompleted"), None)
    if not completed or not report:
        fail("no completion or no report of it", trace)
    if abs(report["time"] - completed["time"] - 1.0) > 0.05:
        fail(f"reported at {report['time']}, the game completed at {completed['time']}", trace)
    shown = [i for i, r in enumerate(trace) if r["event"] == "Outside.AdMediation.ShowInterstitial"]
    if not shown or shown[0] < trace.index(report):
        fail("no interstitial after the report", trace)
    if "Outside.AdMediation.onInterstitialAdClosed" not in index:
        fail("the interstitial never closed", trace)
    # From the report on, game time runs at 0.3 of real time.
    last = trace[-1]
    slow = (last["time"] - report["time"]) / (last["realtime"] - report["realtime"])
    if abs(slow - 0.3) > 0.02:
        fail(f"game time ran at {slow:.2f} of real time after the completion", trace)


def case_promotional_video_is_downloaded_and_cached():
    videos = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "videos")
    clip = os.path.join(videos, "promo_sneak.mp4")
    _, err = run("promo", "", seconds=2, services={"crossPromotion": {"videoUrl": "file://" + clip + ".b64"}})
    cached = os.path.join(DATA, "VideoAd.mp4")
    with open(clip, "rb") as a, open(cached, "rb") as b:
        if a.read() != b.read():
            fail("the cached video is not the promotional clip")
    # A text that does not decode leaves the cache as it was, with a clear message.
    broken = write("broken.b64", "this is not base64 !!!")
    _, err = run("promo-broken", "", seconds=2, services={"crossPromotion": {"videoUrl": "file://" + broken}})
    if "not Base64" not in err:
        fail(f"no clear message for a text that is not Base64: {err}")
    with open(clip, "rb") as a, open(cached, "rb") as b:
        if a.read() != b.read():
            fail("a broken download replaced the cached video")


def case_broken_services_file():
    _, err = run("badfile", "", seconds=1, services={"ads": {"fill": "sometimes"}}, expect_rc=2)
    if "/ads/fill" not in err:
        fail(f"the message does not point at the bad setting: {err}")


try:
    globals()["case_" + CASE]()
finally:
    subprocess.run(["rm", "-rf", WORK])
print(f"outside_services {CASE}: ok")
