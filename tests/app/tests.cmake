# The desktop program under a virtual display: a screenshot of the running game, checked for size,
# the level's ground colour and a frame that is not blank. Software rendering (llvmpipe) is slow,
# so the run gets plenty of time.
if(TARGET tiptoe)
  # The frame shows level 1 and its theme's ground colour (read from the data when the test runs).
  # --dev leaves out the splash overlay, which covers the first four seconds of a player's launch.
  set(TIPTOE_SCREENSHOT_ARGS "--dev")
  set(TIPTOE_LEVEL1_GROUND "level1")
  # The player's shirt (PLAYER_BLUE in scripts/make-meshes): at level 1's start the character stands
  # at least 6 % of the screen's height.
  set(TIPTOE_PLAYER_BLUE "0.22,0.56,0.98")
  add_executable(tiptoe-screenshot-check ${CMAKE_CURRENT_LIST_DIR}/ScreenshotCheck.cxx)
  target_link_libraries(tiptoe-screenshot-check PRIVATE PkgConfig::STB)

  # The command line is read before any window opens: these need no display.
  add_test(NAME app.CommandLine.HelpListsTheOptionsWithoutADisplay COMMAND tiptoe --help)
  set_tests_properties(app.CommandLine.HelpListsTheOptionsWithoutADisplay PROPERTIES
      ENVIRONMENT "DISPLAY=" PASS_REGULAR_EXPRESSION "--screenshot FILE.png")
  add_test(NAME app.CommandLine.ABadWindowSizeIsRefused COMMAND tiptoe --windowed 540by960)
  set_tests_properties(app.CommandLine.ABadWindowSizeIsRefused PROPERTIES
      ENVIRONMENT "DISPLAY=" PASS_REGULAR_EXPRESSION "--windowed: expected WIDTHxHEIGHT")

  find_program(TIPTOE_XVFB_RUN xvfb-run)
  if(TIPTOE_XVFB_RUN)
    set(shot_dir ${CMAKE_BINARY_DIR}/tests/app)
    add_test(NAME app.Screenshot.Level1AfterTwoSecondsShowsTheGround
        COMMAND ${CMAKE_COMMAND}
          -DXVFB_RUN=${TIPTOE_XVFB_RUN}
          -DTIPTOE=$<TARGET_FILE:tiptoe>
          -DCHECK=$<TARGET_FILE:tiptoe-screenshot-check>
          -DDATA_DIR=${shot_dir}/level1-data
          -DSHOT=${shot_dir}/level1.png
          -DSIZE=540x960
          -DAT=2
          -DGROUND_COLOUR=${TIPTOE_LEVEL1_GROUND}
          -DASSETS=${CMAKE_SOURCE_DIR}/assets
          -DEXTRA_ARGS=${TIPTOE_SCREENSHOT_ARGS}
          "-DCHECK_ARGS=--tall-colour ${TIPTOE_PLAYER_BLUE} --min-height 0.06"
          -P ${CMAKE_CURRENT_LIST_DIR}/RunScreenshot.cmake)
    set_tests_properties(app.Screenshot.Level1AfterTwoSecondsShowsTheGround PROPERTIES
        TIMEOUT 300 ENVIRONMENT "LIBGL_ALWAYS_SOFTWARE=1;ASAN_OPTIONS=detect_leaks=0;TIPTOE_ASSETS=${CMAKE_SOURCE_DIR}/assets")
    # Level 4 held from the start waits at its attack point: the character, its guard and the weapon
    # are framed in the middle of the screen, not under the HUD (the ground's colour is not what
    # this one checks).
    add_test(NAME app.Screenshot.AnAttackPointIsFramedInTheMiddleOfTheScreen
        COMMAND ${CMAKE_COMMAND}
          -DXVFB_RUN=${TIPTOE_XVFB_RUN}
          -DTIPTOE=$<TARGET_FILE:tiptoe>
          -DCHECK=$<TARGET_FILE:tiptoe-screenshot-check>
          -DDATA_DIR=${shot_dir}/attack-data
          -DSHOT=${shot_dir}/attack.png
          -DSIZE=540x960
          -DAT=26
          -DGROUND_COLOUR=0.16,0.18,0.25
          -DMIN_SHARE=0
          "-DEXTRA_ARGS=${TIPTOE_SCREENSHOT_ARGS} --input ${CMAKE_CURRENT_LIST_DIR}/level4_attack_point.txt"
          "-DCHECK_ARGS=--tall-colour ${TIPTOE_PLAYER_BLUE} --within 0.25,0.75"
          -P ${CMAKE_CURRENT_LIST_DIR}/RunScreenshot.cmake)
    set_tests_properties(app.Screenshot.AnAttackPointIsFramedInTheMiddleOfTheScreen PROPERTIES
        TIMEOUT 300 ENVIRONMENT "LIBGL_ALWAYS_SOFTWARE=1;ASAN_OPTIONS=detect_leaks=0;TIPTOE_ASSETS=${CMAKE_SOURCE_DIR}/assets")
    # A player's launch opens on the splash: its background (the middle of its gradient, from
    # scripts/make-splash) fills the frame a second in, drawn by the UI pass over the scene.
    add_test(NAME app.Screenshot.ALaunchOpensOnTheSplash
        COMMAND ${CMAKE_COMMAND}
          -DXVFB_RUN=${TIPTOE_XVFB_RUN}
          -DTIPTOE=$<TARGET_FILE:tiptoe>
          -DCHECK=$<TARGET_FILE:tiptoe-screenshot-check>
          -DDATA_DIR=${shot_dir}/splash-data
          -DSHOT=${shot_dir}/splash.png
          -DSIZE=540x960
          -DAT=1
          -DGROUND_COLOUR=0.125,0.153,0.29
          "-DCHECK_ARGS=--min-share 0.5"
          -P ${CMAKE_CURRENT_LIST_DIR}/RunScreenshot.cmake)
    set_tests_properties(app.Screenshot.ALaunchOpensOnTheSplash PROPERTIES
        TIMEOUT 300 ENVIRONMENT "LIBGL_ALWAYS_SOFTWARE=1;ASAN_OPTIONS=detect_leaks=0;TIPTOE_ASSETS=${CMAKE_SOURCE_DIR}/assets")
    # The same frame drawn with --no-shadows must differ where the shadows fell.
    add_test(NAME app.Screenshot.ShadowsChangeTheFrame
        COMMAND ${CMAKE_COMMAND}
          -DXVFB_RUN=${TIPTOE_XVFB_RUN}
          -DTIPTOE=$<TARGET_FILE:tiptoe>
          -DCHECK=$<TARGET_FILE:tiptoe-screenshot-check>
          -DDATA_DIR=${shot_dir}/shadows-data
          -DSHOT=${shot_dir}/shadows.png
          -DOTHER_SHOT=${shot_dir}/no-shadows.png
          -DOTHER_ARGS=--no-shadows
          -DSIZE=540x960
          -DAT=2
          -DGROUND_COLOUR=${TIPTOE_LEVEL1_GROUND}
          -DASSETS=${CMAKE_SOURCE_DIR}/assets
          -DEXTRA_ARGS=${TIPTOE_SCREENSHOT_ARGS}
          "-DCHECK_ARGS=--differs ${shot_dir}/no-shadows.png --min-differing 0.01"
          -P ${CMAKE_CURRENT_LIST_DIR}/RunScreenshot.cmake)
    set_tests_properties(app.Screenshot.ShadowsChangeTheFrame PROPERTIES
        TIMEOUT 300 ENVIRONMENT "LIBGL_ALWAYS_SOFTWARE=1;ASAN_OPTIONS=detect_leaks=0;TIPTOE_ASSETS=${CMAKE_SOURCE_DIR}/assets")
    # The built-in scene's pillar stands just below the picture: its shadow, thrown forward into the
    # bottom of the frame, is there only when casters outside the view are drawn into the shadow map.
    add_test(NAME app.Screenshot.ACasterOutsideThePictureStillCastsIntoIt
        COMMAND ${CMAKE_COMMAND}
          -DXVFB_RUN=${TIPTOE_XVFB_RUN}
          -DTIPTOE=$<TARGET_FILE:tiptoe>
          -DCHECK=$<TARGET_FILE:tiptoe-screenshot-check>
          -DDATA_DIR=${shot_dir}/demo-shadows-data
          -DSHOT=${shot_dir}/demo-shadows.png
          -DOTHER_SHOT=${shot_dir}/demo-no-shadows.png
          -DOTHER_ARGS=--no-shadows
          -DSIZE=540x960
          -DAT=1
          -DGROUND_COLOUR=0.42,0.68,0.47
          -DMIN_SHARE=0.2
          -DEXTRA_ARGS=--demo
          "-DCHECK_ARGS=--differs ${shot_dir}/demo-no-shadows.png --min-differing 0.25 --region 330,840,480,960"
          -P ${CMAKE_CURRENT_LIST_DIR}/RunScreenshot.cmake)
    set_tests_properties(app.Screenshot.ACasterOutsideThePictureStillCastsIntoIt PROPERTIES
        TIMEOUT 300 ENVIRONMENT "LIBGL_ALWAYS_SOFTWARE=1;ASAN_OPTIONS=detect_leaks=0")
    # An interstitial at session start, drawn over the game as the house ad with its countdown
    # (the card's colour fills a good part of the frame).
    set(TIPTOE_INTERSTITIAL_REMOTE ${CMAKE_CURRENT_LIST_DIR}/interstitial_remote.json)
    configure_file(${CMAKE_CURRENT_LIST_DIR}/interstitial_services.json.in ${shot_dir}/interstitial_services.json @ONLY)
    add_test(NAME app.Screenshot.ASessionStartInterstitialIsDrawnOverTheGame
        COMMAND ${CMAKE_COMMAND}
          -DXVFB_RUN=${TIPTOE_XVFB_RUN}
          -DTIPTOE=$<TARGET_FILE:tiptoe>
          -DCHECK=$<TARGET_FILE:tiptoe-screenshot-check>
          -DDATA_DIR=${shot_dir}/interstitial-data
          -DSHOT=${shot_dir}/interstitial.png
          -DSIZE=540x960
          -DAT=5
          -DGROUND_COLOUR=0.36,0.78,0.64
          -DMIN_SHARE=0.3
          -DEXTRA_ARGS=--services\ ${shot_dir}/interstitial_services.json
          -P ${CMAKE_CURRENT_LIST_DIR}/RunScreenshot.cmake)
    set_tests_properties(app.Screenshot.ASessionStartInterstitialIsDrawnOverTheGame PROPERTIES
        TIMEOUT 300 ENVIRONMENT "LIBGL_ALWAYS_SOFTWARE=1;ASAN_OPTIONS=detect_leaks=0;TIPTOE_ASSETS=${CMAKE_SOURCE_DIR}/assets")
  else()
    message(STATUS "xvfb-run not found: the screenshot test is left out")
  endif()
else()
  # Without the desktop program the folder's unit tests have nothing to link against.
  if(TARGET tiptoe_tests_app)
    set_target_properties(tiptoe_tests_app PROPERTIES EXCLUDE_FROM_ALL ON)
    get_property(includes DIRECTORY PROPERTY TEST_INCLUDE_FILES)
    list(FILTER includes EXCLUDE REGEX "/tiptoe_tests_app\\[")
    set_property(DIRECTORY PROPERTY TEST_INCLUDE_FILES ${includes})
  endif()
endif()
