#!/usr/bin/env python3
"""Writes corpus.jsonl: realistic copied shipping-address texts for the address
parser benchmark, one JSON string per line (texts may hold line breaks).

Deterministic: the same seed always gives the same file.
Usage: generate_corpus.py [COUNT] > corpus.jsonl
"""
import json
import random
import sys

REGIONS = [
    ("广东省", [("广州市", ["天河区", "越秀区", "海珠区", "番禺区"]),
               ("深圳市", ["南山区", "福田区", "宝安区", "龙岗区"]),
               ("东莞市", ["南城街道", "东城街道"]),
               ("佛山市", ["禅城区", "顺德区"])]),
    ("浙江省", [("杭州市", ["西湖区", "滨江区", "余杭区", "拱墅区"]),
               ("宁波市", ["鄞州区", "海曙区"]),
               ("温州市", ["鹿城区", "瑞安市", "永嘉县"])]),
    ("江苏省", [("南京市", ["玄武区", "鼓楼区", "江宁区"]),
               ("苏州市", ["姑苏区", "工业园区", "吴中区"]),
               ("无锡市", ["梁溪区", "江阴市"])]),
    ("四川省", [("成都市", ["武侯区", "锦江区", "高新区", "双流区"]),
               ("绵阳市", ["涪城区", "三台县"])]),
    ("湖北省", [("武汉市", ["洪山区", "江汉区", "武昌区"]), ("宜昌市", ["西陵区", "秭归县"])]),
    ("山东省", [("济南市", ["历下区", "市中区"]), ("青岛市", ["市南区", "崂山区", "黄岛区"])]),
    ("河南省", [("郑州市", ["金水区", "二七区", "中原区"]), ("洛阳市", ["涧西区", "栾川县"])]),
    ("福建省", [("厦门市", ["思明区", "湖里区"]), ("福州市", ["鼓楼区", "仓山区", "闽侯县"])]),
    ("湖南省", [("长沙市", ["岳麓区", "开福区", "长沙县"])]),
    ("黑龙江省", [("哈尔滨市", ["南岗区", "道里区"])]),
    ("内蒙古自治区", [("呼和浩特市", ["新城区", "赛罕区"]), ("锡林郭勒盟", ["正蓝旗", "锡林浩特市"]),
                    ("鄂尔多斯市", ["东胜区", "伊金霍洛旗"])]),
    ("广西壮族自治区", [("南宁市", ["青秀区", "西乡塘区"]), ("桂林市", ["秀峰区", "阳朔县"])]),
    ("新疆维吾尔自治区", [("乌鲁木齐市", ["天山区", "沙依巴克区"])]),
    ("宁夏回族自治区", [("银川市", ["兴庆区", "金凤区"])]),
    ("西藏自治区", [("拉萨市", ["城关区"])]),
]
MUNICIPALITIES = {
    "北京市": ["朝阳区", "海淀区", "东城区", "丰台区", "昌平区"],
    "上海市": ["浦东新区", "徐汇区", "静安区", "闵行区"],
    "天津市": ["和平区", "南开区", "滨海新区"],
    "重庆市": ["渝中区", "江北区", "万州区"],
}
SURNAMES = "王李张刘陈杨黄赵吴周徐孙马朱胡郭何高林罗郑梁谢宋唐许韩冯邓曹彭曾萧田董潘袁蔡蒋余于杜叶程苏魏吕丁任沈姚卢"
GIVEN = "伟芳娜秀英敏静丽强磊军洋勇艳杰娟涛明超兰霞平刚桂华建国志红玲飞鹏辉宇浩然子涵一诺欣怡梓轩晨雨"
COMPOUND_SURNAMES = ["欧阳", "司马", "上官", "诸葛"]
LATIN_NAMES = ["Tom", "Lily", "Jack Chen", "Amy"]
ROADS = ["中山路", "人民路", "解放路", "建设路", "科技园南路", "文三路", "长江路", "学府路", "滨河大道",
         "世纪大道", "建国路", "南京东路", "天府大道", "五一路", "深南大道"]
COMMUNITIES = ["阳光花园", "幸福小区", "金色家园", "碧桂园", "万科城", "翠湖苑", "锦绣华庭", "东方明珠苑"]
VILLAGES = ["大王镇小李村", "城关镇东风村", "新安镇", "河口镇三组"]
COMPANIES = ["腾讯大厦", "科技园创新大厦", "软件园二期", "创业大厦"]
MOBILE_PREFIXES = ["13", "15", "17", "18", "19", "14", "16"]


def name(rng):
    roll = rng.random()
    if roll < 0.04:
        return rng.choice(COMPOUND_SURNAMES) + rng.choice(GIVEN) + rng.choice(GIVEN)
    if roll < 0.07:
        return rng.choice(LATIN_NAMES)
    surname = rng.choice(SURNAMES)
    return surname + "".join(rng.choice(GIVEN) for _ in range(rng.choice([1, 2, 2])))


def phone(rng):
    digits = rng.choice(MOBILE_PREFIXES) + "".join(rng.choice("0123456789") for _ in range(9))
    roll = rng.random()
    if roll < 0.05:
        return digits[:3] + " " + digits[3:7] + " " + digits[7:]  # split, not recognised
    if roll < 0.10:
        return "+86" + digits
    return digits


def street(rng):
    kind = rng.random()
    if kind < 0.45:
        return rng.choice(ROADS) + f"{rng.randint(1, 999)}号"
    if kind < 0.75:
        return (rng.choice(ROADS) + f"{rng.randint(1, 300)}号" + rng.choice(COMMUNITIES)
                + f"{rng.randint(1, 30)}栋{rng.randint(1, 6)}单元{rng.randint(101, 2808)}室")
    if kind < 0.88:
        return rng.choice(VILLAGES) + f"{rng.randint(1, 80)}号"
    return rng.choice(ROADS) + f"{rng.randint(1, 200)}号" + rng.choice(COMPANIES) + f"{rng.randint(1, 40)}楼"


def region_parts(rng):
    if rng.random() < 0.18:
        city, districts = rng.choice(list(MUNICIPALITIES.items()))
        parts = [city, city, rng.choice(districts)] if rng.random() < 0.3 else [city, rng.choice(districts)]
    else:
        province, cities = rng.choice(REGIONS)
        city, districts = rng.choice(cities)
        parts = [province, city, rng.choice(districts)]
    return parts + [street(rng)]


def address(rng):
    parts = region_parts(rng)
    joiner = rng.choice(["", "", " ", ""])
    return joiner.join(parts)


def text(rng):
    who, number, where = name(rng), phone(rng), address(rng)
    form = rng.random()
    if form < 0.25:
        return f"{who} {number} {where}"
    if form < 0.40:
        return f"收货人：{who}\n手机号：{number}\n地址：{where}"
    if form < 0.50:
        return f"{who}，{number}，{where}"
    if form < 0.58:
        return f"{where} {who} {number}"
    if form < 0.66:
        return f"{number} {who} {where}"
    if form < 0.72:
        return f"姓名:{who},电话:{number},地址:{where}"
    if form < 0.78:
        return f"{who}{number}{where}"
    if form < 0.83:
        return f"详细地址：{where} 收货人：{who} 手机号：{number}"
    if form < 0.87:
        return f"联系人：{who}\r\n电话：{number}\r\n{where}"
    if form < 0.90:
        return f"{who}\u3000{number}\u3000{where}"
    if form < 0.93:
        return f"  {who}\t{number}  {where}  "
    if form < 0.96:
        return f"{where}"
    return f"{who} 收 {where} 电话{number} 谢谢"


def main():
    count = int(sys.argv[1]) if len(sys.argv) > 1 else 2000
    rng = random.Random(20240603)
    for _ in range(count):
        print(json.dumps(text(rng), ensure_ascii=False))


if __name__ == "__main__":
    main()
