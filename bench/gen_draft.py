#!/usr/bin/env python3
"""Write a large, editor-shaped JianyingPro draft for benchmarking.

    python3 bench/gen_draft.py OUT_FOLDER --subtitles N [--seed S]

creates OUT_FOLDER/draft_content.json: one video track, one text track with
N subtitle segments, one audio track, and the matching materials, written
compactly the way the editor writes it (UTF-8, no BOM, no indentation).
The same N and seed always give the same bytes.

Timing: each subtitle gets a slot of min(4.5 s, 20 h / N).  Within a slot
the text lasts 2/9..8/9 of it and is followed by a gap of 0..1/9 of it, so
up to 16,000 subtitles look like real speech (1-4 s lines, 0-0.5 s gaps),
and larger drafts are squeezed proportionally so the timeline never passes
20 hours (100,000 subtitles: 0.16-0.64 s lines, 0-0.08 s gaps, about 12 h).
That still reaches the hour field of SRT stamps while staying under a day.
"""

import argparse
import json
import os
import random
import sys

SECOND = 1_000_000  # draft times are whole microseconds
TIMELINE_BUDGET = 20 * 3600 * SECOND
MAX_SLOT = 4_500_000

FONT_PATH = ("C:/Users/xxx/AppData/Local/JianyingPro/Apps/5.9.0.11632/"
             "Resources/Font/SystemFont/zh-hans.ttf")

WORDS = (
    "今天 我们 一起 来看 这个 视频 大家 好 欢迎 回到 我的 频道 其实 非常 简单 "
    "首先 然后 最后 需要 注意 的是 如果 你 觉得 有用 记得 点赞 关注 收藏 "
    "这款 手机 相机 效果 真的 不错 价格 也 很 便宜 城市 夜景 特别 漂亮 "
    "我们 明天 继续 出发 去 山里 看看 风景 天气 有点 冷 但是 心情 很好 "
    "这道 菜 的 做法 先 把 鸡蛋 打散 加入 少许 盐 和 糖 小火 慢慢 炒 "
    "学习 编程 最重要 的 是 多 动手 练习 遇到 问题 不要 放弃 慢慢 来 "
    "朋友们 评论区 告诉我 你的 想法 下期 见 谢谢 观看 一下 还是 已经 开始"
).split()
ASCII_WORDS = ["OK", "App", "vlog", "AI", "iPhone", "Wi-Fi", "USB", "4K"]
# The editor stores "&" in content as "&amp;", so a few lines carry one.
AMP_WORDS = ["Q&amp;A", "R&amp;D", "猫&amp;狗"]

TEXT_CLIP = ('{"alpha":1.0,"flip":{"horizontal":false,"vertical":false},'
             '"rotation":0.0,"scale":{"x":1.0,"y":1.0},"transform":{"x":0.0,"y":-0.8}}')
MATERIAL_HEAD = (
    '{"add_type":0,"alignment":1,"background_alpha":1.0,"background_color":"",'
    '"bold_width":0.0,"border_color":"","border_width":0.08,"check_flag":7,'
    '"combo_info":{"text_templates":[]},'
)
MATERIAL_TAIL = (
    '"font_category_id":"","font_path":"' + FONT_PATH + '","font_size":8.0,'
    '"fonts":[],"italic_degree":0,"letter_spacing":0.0,"line_spacing":0.02,'
    '"text_alpha":1.0,"text_color":"#FFFFFF","text_size":30,"type":"subtitle",'
    '"typesetting":0,"words":{"end_time":[],"start_time":[],"text":[]}}'
)
ANIMATION = '{"animations":[],"id":"%s","type":"sticker_animation"}'


def make_uuid(rng):
    h = "%032X" % rng.getrandbits(128)
    return "%s-%s-%s-%s-%s" % (h[:8], h[8:12], h[12:16], h[16:20], h[20:])


def make_sentence(rng):
    target = rng.randint(8, 30)
    parts, length = [], 0
    while length < target:
        r = rng.random()
        if r < 0.002:
            word = rng.choice(AMP_WORDS)
        elif r < 0.012:
            word = rng.choice(ASCII_WORDS)
        elif r < 0.08 and parts and parts[-1] != "，" and length + 1 < target:
            word = "，"
        else:
            word = rng.choice(WORDS)
        shown = len(word.replace("&amp;", "&"))
        if length + shown > 30:
            break
        parts.append(word)
        length += shown
    if parts[-1] == "，":  # only reached near 30 characters, so still long enough
        parts.pop()
    return "".join(parts)


def markup(text):
    return ('<font id="" path="%s"><color=(1.000000, 1.000000, 1.000000, 1.000000)>'
            '<size=8.000000>[%s]</size></color></font>' % (FONT_PATH, text))


def q(s):
    return json.dumps(s, ensure_ascii=False)


def video_parts(rng, total, n_videos):
    """Video materials and segments that cover the whole timeline."""
    materials, segments = [], []
    cut = [total * i // n_videos for i in range(n_videos + 1)]
    for i in range(n_videos):
        mid, sid = make_uuid(rng), make_uuid(rng)
        start, dur = cut[i], cut[i + 1] - cut[i]
        materials.append(
            '{"aigc_type":"none","audio_fade":null,"category_id":"","category_name":"local",'
            '"check_flag":63487,"crop":{"lower_left_x":0.0,"lower_left_y":1.0,'
            '"lower_right_x":1.0,"lower_right_y":1.0,"upper_left_x":0.0,"upper_left_y":0.0,'
            '"upper_right_x":1.0,"upper_right_y":0.0},"crop_ratio":"free","crop_scale":1.0,'
            '"duration":%d,"extra_type_option":0,"formula_id":"","freeze":null,'
            '"has_audio":true,"height":1080,"id":"%s","intensifies_audio_path":"",'
            '"is_ai_generate_content":false,"local_material_id":"%s","material_name":"clip%02d.mp4",'
            '"path":"D:/footage/clip%02d.mp4","stable":{"matrix_path":"","stable_level":0,'
            '"time_range":{"duration":0,"start":0}},"type":"video","width":1920}'
            % (dur, mid, make_uuid(rng).lower(), i + 1, i + 1))
        segments.append(
            '{"caption_info":null,"cartoon":false,"clip":{"alpha":1.0,"flip":{"horizontal":false,'
            '"vertical":false},"rotation":0.0,"scale":{"x":1.0,"y":1.0},"transform":{"x":0.0,"y":0.0}},'
            '"common_keyframes":[],"enable_adjust":true,"extra_material_refs":[],"id":"%s",'
            '"material_id":"%s","render_index":0,"reverse":false,'
            '"source_timerange":{"duration":%d,"start":0},"speed":1.0,'
            '"target_timerange":{"duration":%d,"start":%d},"track_attribute":0,'
            '"track_render_index":0,"visible":true,"volume":1.0}'
            % (sid, mid, dur, dur, start))
    return materials, segments


def generate(out, n, seed):
    rng = random.Random(seed)
    slot = max(9, min(MAX_SLOT, TIMELINE_BUDGET // max(n, 1)))

    # Subtitles first: materials.texts is written long before tracks, and both
    # need the same ids and times.
    subs, t = [], 0
    for _ in range(n):
        dur = rng.randint(slot * 2 // 9, slot * 8 // 9)
        subs.append((make_uuid(rng), make_uuid(rng), make_uuid(rng), t, dur, make_sentence(rng)))
        t += dur + rng.randint(0, slot // 9)
    total = max(t, SECOND)

    draft_id = make_uuid(rng)
    video_mats, video_segs = video_parts(rng, total, 3)
    audio_mat, audio_seg = make_uuid(rng), make_uuid(rng)
    created = 1_700_000_000 + rng.randint(0, 10_000_000)

    w = out.write
    w('{"canvas_config":{"height":1080,"ratio":"original","width":1920},'
      '"color_space":0,"config":{"adjust_max_index":1,"attachment_info":[],'
      '"combination_max_index":1,"export_range":null,"extract_audio_last_index":1,'
      '"lyrics_recognition_id":"","lyrics_sync":true,"lyrics_taskinfo":[],'
      '"maintrack_adsorb":true,"material_save_mode":0,"original_sound_last_index":1,'
      '"record_audio_last_index":1,"sticker_max_index":1,"subtitle_recognition_id":"",'
      '"subtitle_sync":true,"subtitle_taskinfo":[],"system_font_list":[],'
      '"video_mute":false,"zoom_info_params":null},"cover":null,')
    w('"create_time":%d,"duration":%d,"extra_info":null,"fps":30.0,'
      '"free_render_index_mode_on":false,"group_container":null,"id":"%s",'
      '"keyframe_graph_list":[],"keyframes":{"adjusts":[],"audios":[],"effects":[],'
      '"filters":[],"handwrites":[],"stickers":[],"texts":[],"videos":[]},'
      '"last_modified_platform":{"app_id":3704,"app_source":"lv","app_version":"5.9.0",'
      '"device_id":"0f3a","hard_disk_id":"","mac_address":"","os":"windows",'
      '"os_version":"10.0.19045"},' % (created, total, draft_id))

    w('"materials":{"audio_balances":[],"audio_effects":[],"audio_fades":[],'
      '"audios":[{"app_id":0,"category_id":"","category_name":"local","check_flag":1,'
      '"duration":%d,"effect_id":"","formula_id":"","id":"%s","local_material_id":"",'
      '"music_id":"","name":"bgm.mp3","path":"D:/footage/bgm.mp3","type":"extract_music",'
      '"wave_points":[]}],"beats":[],' % (total, audio_mat))
    w('"canvases":[{"album_image":"","blur":0.0,"color":"","id":"%s","image":"",'
      '"image_id":"","image_name":"","source_platform":0,"team_id":"","type":"canvas_color"}],'
      '"chromas":[],"color_curves":[],"digital_humans":[],"drafts":[],"effects":[],'
      '"flowers":[],"green_screens":[],"handwrites":[],"hsl":[],"images":[],'
      '"log_color_wheels":[],"loudnesses":[],"manual_deformations":[],"masks":[],'
      '"material_animations":[' % make_uuid(rng))
    for i, sub in enumerate(subs):
        w("," if i else "")
        w(ANIMATION % sub[2])
    w('],"material_colors":[],"multi_language_refs":[],"placeholders":[],'
      '"plugin_effects":[],"primary_color_wheels":[],"realtime_denoises":[],"shapes":[],'
      '"smart_crops":[],"smart_relights":[],"sound_channel_mappings":[],"speeds":[],'
      '"stickers":[],"tail_leaders":[],"text_templates":[],"texts":[')

    for i, (_, mat_id, _, _, _, text) in enumerate(subs):
        w("," if i else "")
        w(MATERIAL_HEAD)
        w('"content":%s,' % q(markup(text)))
        w('"id":"%s",' % mat_id)
        w(MATERIAL_TAIL)
    w('],"time_marks":[],"transitions":[],"video_effects":[],"video_trackings":[],'
      '"videos":[%s],"vocal_beautifys":[],"vocal_separations":[]},' % ",".join(video_mats))

    w('"mutable_config":null,"name":"","new_version":"110.0.0",'
      '"platform":{"app_id":3704,"app_source":"lv","app_version":"5.9.0","device_id":"0f3a",'
      '"hard_disk_id":"","mac_address":"","os":"windows","os_version":"10.0.19045"},'
      '"relationships":[],"render_index_track_mode_on":false,"retouch_cover":null,'
      '"source":"default","static_cover_image_path":"","time_marks":null,')

    w('"tracks":[{"attribute":0,"flag":0,"id":"%s","is_default_name":true,"name":"",'
      '"segments":[%s],"type":"video"},' % (make_uuid(rng), ",".join(video_segs)))
    w('{"attribute":0,"flag":1,"id":"%s","is_default_name":true,"name":"","segments":['
      % make_uuid(rng))
    for i, (seg_id, mat_id, anim_id, start, dur, _) in enumerate(subs):
        w('%s{"caption_info":null,"cartoon":false,"clip":%s,"common_keyframes":[],'
          '"enable_adjust":true,"extra_material_refs":["%s"],"id":"%s","material_id":"%s",'
          '"render_index":14000,"source_timerange":null,"speed":1.0,'
          '"target_timerange":{"duration":%d,"start":%d},"visible":true,"volume":1.0}'
          % ("," if i else "", TEXT_CLIP, anim_id, seg_id, mat_id, dur, start))
    w('],"type":"text"},')
    w('{"attribute":0,"flag":0,"id":"%s","is_default_name":true,"name":"","segments":['
      '{"cartoon":false,"clip":null,"common_keyframes":[],"enable_adjust":false,'
      '"extra_material_refs":[],"id":"%s","material_id":"%s","render_index":0,'
      '"source_timerange":{"duration":%d,"start":0},"speed":1.0,'
      '"target_timerange":{"duration":%d,"start":0},"visible":true,"volume":0.6}],'
      '"type":"audio"}],' % (make_uuid(rng), audio_seg, audio_mat, total, total))
    w('"update_time":%d,"version":360000}' % (created + rng.randint(60, 86_400)))


def main():
    ap = argparse.ArgumentParser(description="Generate a large JianyingPro draft.")
    ap.add_argument("out_folder")
    ap.add_argument("--subtitles", type=int, required=True, metavar="N")
    ap.add_argument("--seed", type=int, default=1)
    args = ap.parse_args()
    if args.subtitles < 0:
        ap.error("--subtitles must be >= 0")

    os.makedirs(args.out_folder, exist_ok=True)
    path = os.path.join(args.out_folder, "draft_content.json")
    # Write beside the target and rename, so an interrupted run never leaves
    # a truncated draft that looks complete.
    tmp = path + ".part"
    with open(tmp, "w", encoding="utf-8", newline="", buffering=1 << 20) as out:
        generate(out, args.subtitles, args.seed)
    os.replace(tmp, path)
    return 0


if __name__ == "__main__":
    sys.exit(main())
