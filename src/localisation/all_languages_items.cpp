// The per-item texts: characters, hoverboards and bonus items, in the order
// the collection and the bonus dialogs number them.
#include <string>

#include "localisation/all_languages_texts.h"

namespace md {

namespace {

using Row = std::array<std::string, AllLanguages::kLanguageCount>;

// Builds one table row from its eleven texts. Each language is a parameter of its own, so a row
// with a text left out does not compile. Filling the array directly would accept it, move the
// later texts one language forward and leave the last one empty. A comma lost between two literals
// is caught the same way, because the compiler joins neighbouring literals and the call comes up
// one argument short. Two texts in swapped order are not caught, since all the parameters have one
// type. No argument may be null, as each becomes a std::string.
Row R(const char* en, const char* ru, const char* fr, const char* de, const char* es,
      const char* pt, const char* ar, const char* ja, const char* ko, const char* zh,
      const char* vi) {
  // The position in this list is the language index used throughout: en 0, ru 1, fr 2, de 3, es 4,
  // pt 5, ar 6, ja 7, ko 8, zh 9, vi 10. The font chains and the languages page rely on the same
  // numbers, taking 6 as Arabic and 7 to 9 as Japanese, Korean and Chinese. Moving a language here
  // therefore means moving it there too, along with its entry in Board and in the other
  // AllLanguages lists.
  return {en, ru, fr, de, es, pt, ar, ja, ko, zh, vi};
}

// A hoverboard's card: its name (a product name, the same everywhere) and
// its size, with the decimal mark each language writes.
Row Board(const char* name, const char* length, const char* width, const char* weight) {
  // The weight arrives once, written with a point, and is kept in two spellings so that each card
  // below can pick one: "2.5" stays "2.5" in dot and becomes "2,5" in comma. Only the weight gets
  // this treatment. Length and width go into every card as they were passed, so they should stay
  // whole centimetres; a value such as "7.5" there would show a point in Russian or German as
  // well.
  std::string dot = weight, comma = weight;
  // Walks the copy by reference, so the characters change in place and dot keeps its points. Every
  // point is replaced, not just the first, which is right for a plain number such as "0.5", giving
  // "0,5". A weight without a point passes through unchanged, and both spellings are then the
  // same.
  for (char& c : comma)
    if (c == '.') c = ',';
  // Joins one language's card. The first three arguments are the wording around the numbers: l
  // stands before the length, w between length and width, m between width and weight, so w and m
  // each carry the unit of the number before them, a line break and the next heading. The last
  // argument is the weight with its unit. For "Tourister 2000" in English this gives "Tourister
  // 2000\nLength: 75 cm\nWidth: 24 cm\nWeight: 2.0 kg". The std::string around name makes the
  // first + join text, since two plain char pointers cannot be added. The captured references are
  // used only while Board runs.
  auto card = [&](const char* l, const char* w, const char* m, const std::string& kg) {
    return std::string(name) + "\n" + l + length + w + width + m + kg;
  };
  // The cards follow the same language order as the parameters of R, but nothing names them here.
  // A card left out would still compile, shift the later languages by one and leave the last one
  // empty, so check the count after an edit. English, Arabic, Japanese, Korean and Chinese take
  // dot; Russian, French, German, Spanish, Portuguese and Vietnamese take comma. The first board
  // thus reads "Weight: 2.0 kg" in English and "Вес: 2,0 кг" in Russian. Spacing and the form of
  // the colon belong to the wording, as in the French "Longueur : ".
  return {card("Length: ", " cm\nWidth: ", " cm\nWeight: ", dot + " kg"),
          card("Длина: ", " см\nШирина: ", " см\nВес: ", comma + " кг"),
          card("Longueur : ", " cm\nLargeur : ", " cm\nPoids : ", comma + " kg"),
          card("Länge: ", " cm\nBreite: ", " cm\nGewicht: ", comma + " kg"),
          card("Longitud: ", " cm\nAnchura: ", " cm\nPeso: ", comma + " kg"),
          card("Comprimento: ", " cm\nLargura: ", " cm\nPeso: ", comma + " kg"),
          card("الطول: ", " سم\nالعرض: ", " سم\nالوزن: ", dot + " كغ"),
          card("長さ：", " cm\n幅：", " cm\n重さ：", dot + " kg"),
          card("길이: ", " cm\n너비: ", " cm\n무게: ", dot + " kg"),
          card("长度：", " 厘米\n宽度：", " 厘米\n重量：", dot + " 公斤"),
          card("Chiều dài: ", " cm\nChiều rộng: ", " cm\nCân nặng: ", comma + " kg")};
}

}  // namespace

// Gives the per-item texts as data: each entry pairs a list's name and the address of the
// AllLanguages list it belongs to with that list's rows. The first index into items is the item
// and the second the language, so in the "otherNameItemBonus" entry items[1][7] is the Japanese
// name of the key package, "カギパック". Nothing is written to the AllLanguages lists here; the entry
// only says where its rows belong. The name is a separate string that the compiler does not
// compare with the member beside it, so keep the two in step when adding or renaming a list.
const std::vector<ItemRows>& ItemRowLists() {
  // Built on the first call and kept until the program ends; C++ makes that first construction
  // happen once even if several threads arrive together. Only the addresses of the AllLanguages
  // members are taken, so it does not matter whether those lists have been constructed yet. Rows
  // are found by position, so a new item belongs at the end of its list unless the numbering
  // elsewhere changes with it. The two bonus lists run in parallel: row 0 is coins, 1 keys, 2 the
  // hoverboard, 3 the headstart and 4 the score booster, in the names and in the descriptions, so
  // a bonus has to be added to both at the same place.
  static const std::vector<ItemRows> lists = {
      {"heroInfoHero",
       &AllLanguages::heroInfoHero,
       {
           R("Name: Max\nMale\nEuropian\n14 years old\nHeight: 145 cm\nWeight: 45 kg\nHobbies: Parkour",
             "Имя: Макс\nПарень\nЕвропеец\n14 лет\nРост: 145 см\nВес: 45 кг\nХобби: паркур",
             "Nom : Max\nGarçon\nEuropéen\n14 ans\nTaille : 145 cm\nPoids : 45 kg\nLoisirs : parkour",
             "Name: Max\nMännlich\nEuropäer\n14 Jahre alt\nGröße: 145 cm\nGewicht: 45 kg\nHobbys: Parkour",
             "Nombre: Max\nChico\nEuropeo\n14 años\nAltura: 145 cm\nPeso: 45 kg\nAficiones: parkour",
             "Nome: Max\nMasculino\nEuropeu\n14 anos\nAltura: 145 cm\nPeso: 45 kg\nHobbies: parkour",
             "الاسم: ماكس\nذكر\nأوروبي\n14 عامًا\nالطول: 145 سم\nالوزن: 45 كغ\nالهوايات: الباركور",
             "名前：マックス\n男の子\nヨーロッパ出身\n14歳\n身長：145 cm\n体重：45 kg\n趣味：パルクール",
             "이름: 맥스\n남자\n유럽인\n14세\n키: 145 cm\n몸무게: 45 kg\n취미: 파쿠르",
             "姓名：马克斯\n男\n欧洲人\n14岁\n身高：145 厘米\n体重：45 公斤\n爱好：跑酷",
             "Tên: Max\nNam\nNgười châu Âu\n14 tuổi\nChiều cao: 145 cm\nCân nặng: 45 kg\nSở thích: Parkour"),
           R("Name: Stella\nFemale\nHispanic\n13 years old\nHeight: 140 cm\nWeight: 40 kg\nHobbies: Dancing",
             "Имя: Стелла\nДевушка\nЛатиноамериканка\n13 лет\nРост: 140 см\nВес: 40 кг\nХобби: танцы",
             "Nom : Stella\nFille\nHispanique\n13 ans\nTaille : 140 cm\nPoids : 40 kg\nLoisirs : danse",
             "Name: Stella\nWeiblich\nHispanoamerikanerin\n13 Jahre alt\nGröße: 140 cm\nGewicht: 40 kg\nHobbys: Tanzen",
             "Nombre: Stella\nChica\nHispana\n13 años\nAltura: 140 cm\nPeso: 40 kg\nAficiones: bailar",
             "Nome: Stella\nFeminino\nHispânica\n13 anos\nAltura: 140 cm\nPeso: 40 kg\nHobbies: dançar",
             "الاسم: ستيلا\nأنثى\nلاتينية\n13 عامًا\nالطول: 140 سم\nالوزن: 40 كغ\nالهوايات: الرقص",
             "名前：ステラ\n女の子\nヒスパニック系\n13歳\n身長：140 cm\n体重：40 kg\n趣味：ダンス",
             "이름: 스텔라\n여자\n히스패닉\n13세\n키: 140 cm\n몸무게: 40 kg\n취미: 춤",
             "姓名：斯特拉\n女\n拉丁裔\n13岁\n身高：140 厘米\n体重：40 公斤\n爱好：跳舞",
             "Tên: Stella\nNữ\nNgười gốc Tây Ban Nha\n13 tuổi\nChiều cao: 140 cm\nCân nặng: 40 kg\nSở thích: Khiêu vũ"),
           R("Name: Tadita\nFemale\nNative American\n13 years old\nHeight: 148 cm\nWeight: 43 kg\nHobbies: Running",
             "Имя: Тадита\nДевушка\nКоренная американка\n13 лет\nРост: 148 см\nВес: 43 кг\nХобби: бег",
             "Nom : Tadita\nFille\nAmérindienne\n13 ans\nTaille : 148 cm\nPoids : 43 kg\nLoisirs : course à pied",
             "Name: Tadita\nWeiblich\nIndigene Amerikanerin\n13 Jahre alt\nGröße: 148 cm\nGewicht: 43 kg\nHobbys: Laufen",
             "Nombre: Tadita\nChica\nNativa americana\n13 años\nAltura: 148 cm\nPeso: 43 kg\nAficiones: correr",
             "Nome: Tadita\nFeminino\nNativa americana\n13 anos\nAltura: 148 cm\nPeso: 43 kg\nHobbies: correr",
             "الاسم: تاديتا\nأنثى\nأمريكية أصلية\n13 عامًا\nالطول: 148 سم\nالوزن: 43 كغ\nالهوايات: الجري",
             "名前：タディタ\n女の子\nネイティブアメリカン\n13歳\n身長：148 cm\n体重：43 kg\n趣味：ランニング",
             "이름: 타디타\n여자\n아메리카 원주민\n13세\n키: 148 cm\n몸무게: 43 kg\n취미: 달리기",
             "姓名：塔迪塔\n女\n美洲原住民\n13岁\n身高：148 厘米\n体重：43 公斤\n爱好：跑步",
             "Tên: Tadita\nNữ\nNgười Mỹ bản địa\n13 tuổi\nChiều cao: 148 cm\nCân nặng: 43 kg\nSở thích: Chạy bộ"),
           R("Name: Akio\nMale\nJapanese\n14 years old\nHeight: 138 cm\nWeight: 38 kg\nHobbies: Martial Arts",
             "Имя: Акио\nПарень\nЯпонец\n14 лет\nРост: 138 см\nВес: 38 кг\nХобби: боевые искусства",
             "Nom : Akio\nGarçon\nJaponais\n14 ans\nTaille : 138 cm\nPoids : 38 kg\nLoisirs : arts martiaux",
             "Name: Akio\nMännlich\nJapaner\n14 Jahre alt\nGröße: 138 cm\nGewicht: 38 kg\nHobbys: Kampfsport",
             "Nombre: Akio\nChico\nJaponés\n14 años\nAltura: 138 cm\nPeso: 38 kg\nAficiones: artes marciales",
             "Nome: Akio\nMasculino\nJaponês\n14 anos\nAltura: 138 cm\nPeso: 38 kg\nHobbies: artes marciais",
             "الاسم: أكيو\nذكر\nياباني\n14 عامًا\nالطول: 138 سم\nالوزن: 38 كغ\nالهوايات: الفنون القتالية",
             "名前：アキオ\n男の子\n日本人\n14歳\n身長：138 cm\n体重：38 kg\n趣味：武道",
             "이름: 아키오\n남자\n일본인\n14세\n키: 138 cm\n몸무게: 38 kg\n취미: 무술",
             "姓名：明夫\n男\n日本人\n14岁\n身高：138 厘米\n体重：38 公斤\n爱好：武术",
             "Tên: Akio\nNam\nNgười Nhật\n14 tuổi\nChiều cao: 138 cm\nCân nặng: 38 kg\nSở thích: Võ thuật"),
           R("Name: Runubis\nOrigin Egypt\nHeight: 150 cm\nWeight: 48 kg\nHobbies: Mystical Adventures",
             "Имя: Рунубис\nРодом из Египта\nРост: 150 см\nВес: 48 кг\nХобби: мистические приключения",
             "Nom : Runubis\nOrigine : Égypte\nTaille : 150 cm\nPoids : 48 kg\nLoisirs : aventures mystiques",
             "Name: Runubis\nHerkunft: Ägypten\nGröße: 150 cm\nGewicht: 48 kg\nHobbys: Mystische Abenteuer",
             "Nombre: Runubis\nOrigen: Egipto\nAltura: 150 cm\nPeso: 48 kg\nAficiones: aventuras místicas",
             "Nome: Runubis\nOrigem: Egito\nAltura: 150 cm\nPeso: 48 kg\nHobbies: aventuras místicas",
             "الاسم: رونوبيس\nالأصل: مصر\nالطول: 150 سم\nالوزن: 48 كغ\nالهوايات: المغامرات الغامضة",
             "名前：ルヌビス\n出身：エジプト\n身長：150 cm\n体重：48 kg\n趣味：神秘の冒険",
             "이름: 루누비스\n출신: 이집트\n키: 150 cm\n몸무게: 48 kg\n취미: 신비로운 모험",
             "姓名：鲁努比斯\n出生地：埃及\n身高：150 厘米\n体重：48 公斤\n爱好：神秘探险",
             "Tên: Runubis\nNguồn gốc: Ai Cập\nChiều cao: 150 cm\nCân nặng: 48 kg\nSở thích: Phiêu lưu huyền bí"),
           R("Name: Rock Star\nAmerican\nHeight: 140 cm\nWeight: 40 kg\nHobbies: Rock music",
             "Имя: Rock Star\nАмериканец\nРост: 140 см\nВес: 40 кг\nХобби: рок-музыка",
             "Nom : Rock Star\nAméricain\nTaille : 140 cm\nPoids : 40 kg\nLoisirs : musique rock",
             "Name: Rock Star\nAmerikaner\nGröße: 140 cm\nGewicht: 40 kg\nHobbys: Rockmusik",
             "Nombre: Rock Star\nEstadounidense\nAltura: 140 cm\nPeso: 40 kg\nAficiones: música rock",
             "Nome: Rock Star\nAmericano\nAltura: 140 cm\nPeso: 40 kg\nHobbies: rock",
             "الاسم: روك ستار\nأمريكي\nالطول: 140 سم\nالوزن: 40 كغ\nالهوايات: موسيقى الروك",
             "名前：ロックスター\nアメリカ人\n身長：140 cm\n体重：40 kg\n趣味：ロック音楽",
             "이름: 록스타\n미국인\n키: 140 cm\n몸무게: 40 kg\n취미: 록 음악",
             "姓名：摇滚巨星\n美国人\n身高：140 厘米\n体重：40 公斤\n爱好：摇滚乐",
             "Tên: Rock Star\nNgười Mỹ\nChiều cao: 140 cm\nCân nặng: 40 kg\nSở thích: Nhạc rock"),
           R("Name: Kiki\nAmerican\nHeight: 145 cm\nWeight: 42 kg\nHobbies: Loves to Party",
             "Имя: Кики\nАмериканка\nРост: 145 см\nВес: 42 кг\nХобби: обожает вечеринки",
             "Nom : Kiki\nAméricaine\nTaille : 145 cm\nPoids : 42 kg\nLoisirs : adore faire la fête",
             "Name: Kiki\nAmerikanerin\nGröße: 145 cm\nGewicht: 42 kg\nHobbys: Feiert gern Partys",
             "Nombre: Kiki\nEstadounidense\nAltura: 145 cm\nPeso: 42 kg\nAficiones: le encantan las fiestas",
             "Nome: Kiki\nAmericana\nAltura: 145 cm\nPeso: 42 kg\nHobbies: adora festas",
             "الاسم: كيكي\nأمريكية\nالطول: 145 سم\nالوزن: 42 كغ\nالهوايات: تعشق الحفلات",
             "名前：キキ\nアメリカ人\n身長：145 cm\n体重：42 kg\n趣味：パーティーが大好き",
             "이름: 키키\n미국인\n키: 145 cm\n몸무게: 42 kg\n취미: 파티를 좋아함",
             "姓名：琪琪\n美国人\n身高：145 厘米\n体重：42 公斤\n爱好：热爱派对",
             "Tên: Kiki\nNgười Mỹ\nChiều cao: 145 cm\nCân nặng: 42 kg\nSở thích: Thích tiệc tùng"),
       }},
      {"heroInfoHoverboard",
       &AllLanguages::heroInfoHoverboard,
       {
           Board("Tourister 2000", "75", "24", "2.0"),
           Board("Outspace SL", "70", "22", "2.5"),
           Board("Splitex G Force", "65", "20", "1.5"),
           Board("Speedster", "80", "26", "2.2"),
           Board("Impedus Magnus", "82", "30", "2.5"),
           Board("Hunny Bunny", "78", "25", "1.8"),
           Board("Rock Guitar", "88", "23", "2.1"),
           Board("Gold Wings of Horus", "80", "28", "0.5"),
           Board("Kareta", "75", "40", "3.5"),
           Board("Turbo GX Sport", "80", "50", "3.8"),
       }},
      {"otherNameItemBonus",
       &AllLanguages::otherNameItemBonus,
       {
           R("COIN PACKAGE", "НАБОР МОНЕТ", "LOT DE PIÈCES", "MÜNZPAKET", "PAQUETE DE MONEDAS",
             "PACOTE DE MOEDAS", "حزمة عملات", "コインパック", "코인 패키지", "金币礼包", "GÓI XU"),
           R("KEY PACKAGE", "НАБОР КЛЮЧЕЙ", "LOT DE CLÉS", "SCHLÜSSELPAKET", "PAQUETE DE LLAVES",
             "PACOTE DE CHAVES", "حزمة مفاتيح", "カギパック", "열쇠 패키지", "钥匙礼包",
             "GÓI CHÌA KHÓA"),
           R("HOVERBOARD", "ХОВЕРБОРД", "HOVERBOARD", "HOVERBOARD", "HOVERBOARD", "HOVERBOARD",
             "اللوح الطائر", "ホバーボード", "호버보드", "悬浮滑板", "VÁN BAY"),
           R("HEADSTART", "ФОРА", "DÉPART RAPIDE", "STARTVORTEIL", "SALIDA RÁPIDA",
             "LARGADA RÁPIDA", "انطلاقة سريعة", "ヘッドスタート", "헤드스타트", "开局冲刺",
             "KHỞI ĐẦU NHANH"),
           R("SCOREBOOSTER", "УСИЛИТЕЛЬ ОЧКОВ", "BOOSTER DE SCORE", "PUNKTEBOOSTER",
             "POTENCIADOR DE PUNTOS", "TURBO DE PONTOS", "معزز النقاط", "スコアブースター",
             "점수 부스터", "分数加成", "TĂNG ĐIỂM"),
       }},
      {"otherInfoItemBonus",
       &AllLanguages::otherInfoItemBonus,
       {
           R("You can use it to shop for items and upgrades.",
             "На них можно покупать предметы и улучшения.",
             "Utilisez-les pour acheter des objets et des améliorations.",
             "Damit kannst du Gegenstände und Upgrades kaufen.",
             "Úsalas para comprar objetos y mejoras.", "Use-as para comprar itens e melhorias.",
             "يمكنك استخدامها لشراء العناصر والترقيات.", "アイテムやアップグレードの購入に使えます。",
             "아이템과 업그레이드를 구매할 때 사용할 수 있습니다.", "可用于购买道具和升级。",
             "Bạn có thể dùng để mua vật phẩm và nâng cấp."),
           R("Helps you revive when you crash.", "Помогают продолжить забег после столкновения.",
             "Vous permettent de repartir après une chute.",
             "Helfen dir, nach einem Crash weiterzulaufen.",
             "Te ayudan a revivir cuando te chocas.", "Ajudam você a reviver quando bater.",
             "تساعدك على النهوض من جديد عند الاصطدام.", "ぶつかったときに復活できます。",
             "부딪혔을 때 부활할 수 있게 해 줍니다.", "撞到障碍时可帮助你复活。",
             "Giúp bạn hồi sinh khi bị va chạm."),
           R("Double-click to use when you are running.",
             "Коснитесь дважды во время бега, чтобы использовать.",
             "Touchez deux fois pendant la course pour l'utiliser.",
             "Tippe beim Laufen doppelt, um es zu nutzen.",
             "Toca dos veces mientras corres para usarlo.",
             "Toque duas vezes enquanto corre para usar.", "انقر مرتين أثناء الجري لاستخدامه.",
             "走っている間にダブルタップで使えます。", "달리는 중에 두 번 탭하면 사용됩니다.",
             "奔跑时双击即可使用。", "Chạm hai lần khi đang chạy để sử dụng."),
           R("Lets you use HOVERBIKE at any time.", "Позволяет в любой момент сесть на ХОВЕРБАЙК.",
             "Vous permet d'utiliser la HOVERBIKE à tout moment.",
             "Damit kannst du jederzeit das HOVERBIKE nutzen.",
             "Te permite usar la HOVERBIKE en cualquier momento.",
             "Permite usar a HOVERBIKE a qualquer momento.",
             "يتيح لك استخدام الدراجة الطائرة في أي وقت.", "いつでもホバーバイクを使えます。",
             "언제든지 호버바이크를 사용할 수 있습니다.", "可随时使用悬浮摩托。",
             "Cho phép bạn dùng XE BAY bất cứ lúc nào."),
           R("Boost your score on the go.", "Увеличивает очки прямо на бегу.",
             "Augmente votre score en pleine course.", "Steigert deine Punkte unterwegs.",
             "Aumenta tu puntuación sobre la marcha.", "Aumenta sua pontuação em movimento.",
             "يعزز نقاطك وأنت تجري.", "走りながらスコアをアップ。", "달리면서 점수를 높여 줍니다.",
             "边跑边提升分数。", "Tăng điểm ngay khi đang chạy."),
       }},
  };
  // Hands out a reference to the one static table, so a call after the first costs no copying, and
  // references into the rows stay good while the program runs. The table is const, but the list
  // pointer in each entry leads to a list that can be changed, which lets a caller fill it from
  // the rows.
  return lists;
}

}  // namespace md
