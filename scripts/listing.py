#!/usr/bin/env python3
"""Writes the simulated set's programme guide, platform/data/listing.xml.

The listing is XMLTV, as guide grabbers write it: every channel of the
line-up (platform/data/lineup.txt) with four days of programmes from
2012-01-01, Eastern time, the day the simulated clock starts. Each channel
follows a day plan of its kind; the plans vary by day through the episode
texts. Run it from the repository's folder after changing a plan:

    python3 scripts/listing.py
"""

import datetime
import os
import xml.sax.saxutils as sax

FIRST_DAY = datetime.date(2012, 1, 1)
DAYS = 4
ZONE = "-0500"

# A programme of a day plan: start "HH:MM", minutes, title, category,
# ratings (V-chip, MPAA, Canadian system and value) and one description per
# day (the last one repeats).
def show(start, minutes, title, category, descriptions, tv=None, movie=None, canadian=None, subtitles=None):
    return dict(start=start, minutes=minutes, title=title, category=category, descriptions=descriptions,
                tv=tv, movie=movie, canadian=canadian, subtitles=subtitles or [])


def network(station, anchor):
    return [
        show("00:00", 60, "Late Movie", "Movie",
             ["A night clerk finds a ledger that was never meant to be read.",
              "Two sisters drive across the desert to bury their father's old car.",
              "A jazz pianist loses his hearing the week of his biggest concert.",
              "A lighthouse keeper takes in a stranger during a winter storm."], tv="TV-14-V", movie="PG-13"),
        show("01:00", 120, "Overnight News", "News", ["Headlines through the night, with weather every half hour."],
             tv="TV-G"),
        show("03:00", 120, "Paid Programming", "Shopping", ["Kitchen knives that never need sharpening."]),
        show("05:00", 120, station + " Morning News", "News",
             ["Traffic, weather and the overnight headlines with " + anchor + "."], tv="TV-G"),
        show("07:00", 60, "Morning Show", "News",
             ["Interviews, recipes and the day's weather.",
              "A family doctor answers viewers' questions about winter colds.",
              "The best gadgets of the year, tried out live.",
              "A children's choir sings in the studio."], tv="TV-G"),
        show("08:00", 120, "Football Preview", "Sports",
             ["The day's games, the injuries and the picks of the panel."], tv="TV-G",
             subtitles=["New Year's Day", "Monday Kickoff", "Midweek Report", "Road to the Playoffs"]),
        show("10:00", 60, "Matinee", "Movie",
             ["A comedy of two neighbours and one shared driveway.",
              "A travelling salesman is mistaken for a famous explorer.",
              "A wedding planner has to organise her own wedding in a week.",
              "Three retired magicians plan one last show."], tv="TV-PG-L", movie="PG"),
        show("11:00", 60, "Late Morning News", "News", ["Headlines and the noon weather outlook."], tv="TV-G"),
        show("12:00", 60, "Midday Report", "News", ["News at noon with " + anchor + "."], tv="TV-G"),
        show("13:00", 60, "Hospital Hill", "Drama",
             ["Dr. Ames makes a choice she cannot take back.",
              "A blackout leaves the night shift working by torchlight.",
              "The new surgeon's past catches up with him.",
              "The hospital votes on its future."], tv="TV-14-DL", subtitles=["Choices", "Blackout", "Old Friends", "The Vote"]),
        show("14:00", 60, "Afternoon Talk", "Talk",
             ["Guests share how they changed careers after fifty.",
              "A panel on saving money on groceries.",
              "Long-lost friends meet again on stage.",
              "Musicians talk about their first instruments."], tv="TV-PG-D"),
        show("15:00", 30, "Word Wheel", "Game show", ["Three contestants spin for letters and prizes."], tv="TV-G"),
        show("15:30", 30, "Price It Right", "Game show", ["Guess the price, win the prize."], tv="TV-G"),
        show("16:00", 60, "Court of Appeals", "Reality",
             ["A dispute over a borrowed lawnmower.",
              "Two roommates and a missing security deposit.",
              "A contractor who never finished the porch.",
              "A parrot, a neighbour and a broken window."], tv="TV-PG-L"),
        show("17:00", 60, station + " News at Five", "News", ["The afternoon's headlines and traffic."], tv="TV-G"),
        show("18:00", 30, "Evening News", "News", ["The day's headlines."], tv="TV-G"),
        show("18:30", 30, "National News", "News", ["Reports from the capital and abroad."], tv="TV-G"),
        show("19:00", 30, "Trivia Night", "Game show", ["Two families answer questions about the year gone by."],
             tv="TV-PG"),
        show("19:30", 30, "Sound Check", "Entertainment", ["Music news and a live song in the studio."], tv="TV-PG-L"),
        show("20:00", 60, "Harbor Precinct", "Drama",
             ["A container at the docks holds more than it should.",
              "The detectives chase a pickpocket through the fish market.",
              "An old case is reopened when new evidence turns up.",
              "The captain's retirement party is interrupted."], tv="TV-14-LV",
             subtitles=["Cargo", "Market Day", "Cold Trail", "Last Watch"]),
        show("21:00", 60, "The Parkers", "Comedy",
             ["Dad tries to fix the dishwasher himself.",
              "The twins swap places on picture day.",
              "Grandma moves into the basement.",
              "The family goes camping in the back yard."], tv="TV-PG-DL"),
        show("22:00", 60, "City Lights", "Drama",
             ["A newspaper reporter follows a tip to city hall.",
              "The mayor's speech goes badly wrong.",
              "A fire at the theatre raises questions.",
              "The reporter's source disappears."], tv="TV-14-DLS"),
        show("23:00", 60, station + " Late News", "News", ["The late headlines, sports and weather."], tv="TV-G"),
    ]


def public():
    return [
        show("00:00", 120, "Concert Hall", "Music", ["An orchestra plays winter music from the north."], tv="TV-G"),
        show("02:00", 240, "Overnight Documentaries", "Documentary", ["Films about rivers, forests and cities."],
             tv="TV-G"),
        show("06:00", 60, "Sesame Lane", "Children", ["Letters, numbers and a friendly dragon."], tv="TV-Y"),
        show("07:00", 60, "Painting Hour", "Educational", ["A snowy barn in oil colours.",
                                                          "A harbour at dusk in watercolour.",
                                                          "Birch trees with a palette knife.",
                                                          "A mountain lake in acrylics."], tv="TV-G"),
        show("08:00", 60, "Nature Watch", "Documentary",
             ["Wolves of the northern forest.", "The long flight of the monarch butterfly.",
              "Life in a coral reef.", "Owls at night."], tv="TV-PG-V"),
        show("09:00", 120, "Science Today", "Educational",
             ["How weather satellites see storms.", "Inside a particle accelerator.",
              "Why the tides rise and fall.", "Building a bridge that sways."], tv="TV-G"),
        show("11:00", 60, "Cooking with Clara", "Cooking",
             ["Bread baked in a clay pot.", "Soups for a cold week.", "Three ways with apples.",
              "A holiday roast for six."], tv="TV-G"),
        show("12:00", 120, "Antiques on the Road", "Reality",
             ["Treasures from a farmhouse attic.", "A clock that has not ticked in a century.",
              "Letters from a sea captain.", "A quilt with a secret pattern."], tv="TV-G"),
        show("14:00", 120, "History Detectives", "History",
             ["Who built the stone wall on the old post road?", "The story of a wartime radio.",
              "A map that changed a border.", "The lost recipe of a famous bakery."], tv="TV-PG"),
        show("16:00", 60, "Garden Club", "Educational", ["Planning a vegetable garden in winter."], tv="TV-G"),
        show("17:00", 60, "World Report", "News", ["News from around the world."], tv="TV-G"),
        show("18:00", 60, "NewsHour", "News", ["In-depth reporting and analysis."], tv="TV-G"),
        show("19:00", 60, "Travel Journal", "Travel",
             ["By train across the Rockies.", "The markets of Marrakesh.", "Fjords by ferry.",
              "The islands of the Aegean."], tv="TV-G"),
        show("20:00", 120, "Masterworks Theatre", "Drama",
             ["A country house, an inheritance and four cousins.",
              "The second part: the will is read.", "The third part: a wedding at the manor.",
              "The last part: the house is sold."], tv="TV-PG-L",
             subtitles=["Part One", "Part Two", "Part Three", "Part Four"]),
        show("22:00", 60, "Frontline Report", "Documentary", ["An investigation into the price of medicine."],
             tv="TV-PG"),
        show("23:00", 60, "Late Jazz", "Music", ["A trio plays standards in a small club."], tv="TV-G"),
    ]


def kids():
    return [
        show("00:00", 360, "Lullaby Stars", "Children", ["Calm music and pictures of the night sky."], tv="TV-Y"),
        show("06:00", 30, "Little Builders", "Children", ["The diggers build a bridge for the ducks.",
                                                          "A crane learns to lift gently.",
                                                          "The dump truck loses a wheel.",
                                                          "Everyone helps to build a school."], tv="TV-Y"),
        show("06:30", 30, "Morning Cartoons", "Children", ["Animated shorts."], tv="TV-Y"),
        show("07:00", 60, "Captain Comet", "Children", ["The captain saves the moon base from a meteor shower.",
                                                        "A robot twin causes trouble.",
                                                        "The space school is snowed in.",
                                                        "Comet and the missing star."], tv="TV-Y7-FV"),
        show("08:00", 60, "Ocean Pals", "Children", ["The pals explore a sunken ship.", "A whale sings a new song.",
                                                     "A storm at sea.", "The octopus's birthday."], tv="TV-Y"),
        show("09:00", 120, "Saturday Toons", "Children", ["Cartoon favourites back to back."], tv="TV-Y7"),
        show("11:00", 60, "Kitchen Kids", "Cooking", ["Young cooks make pancakes.", "Pizza from scratch.",
                                                      "Cookies for the neighbours.", "A fruit salad rainbow."],
             tv="TV-G"),
        show("12:00", 120, "Family Movie", "Movie", ["A dog finds its way home across three states.",
                                                     "A boy and a kite that can fly to the clouds.",
                                                     "Two friends run a lemonade stand in winter.",
                                                     "A girl trains a horse nobody else can ride."],
             tv="TV-G", movie="G"),
        show("14:00", 60, "Dino Dig", "Children", ["Fossils in the back yard.", "A museum night.",
                                                   "The biggest footprint.", "Eggs in the sand."], tv="TV-Y"),
        show("15:00", 60, "Ninja Squad", "Children", ["The squad defends the dojo.", "A training trip goes wrong.",
                                                      "The master's lost scroll.", "The tournament begins."],
             tv="TV-Y7-FV"),
        show("16:00", 120, "Homework Help", "Educational", ["Maths, reading and a science experiment."], tv="TV-G"),
        show("18:00", 60, "Story Time", "Children", ["Three bedtime stories read aloud."], tv="TV-Y"),
        show("19:00", 300, "Lullaby Stars", "Children", ["Calm music and pictures of the night sky."], tv="TV-Y"),
    ]


def world():
    # A channel of Canadian and Quebec programmes: Canadian English and
    # French ratings.
    return [
        show("00:00", 60, "Le Téléjournal", "News", ["Les nouvelles de la soirée, d'un océan à l'autre."],
             canadian=("Régie du cinéma du Québec", "G")),
        show("01:00", 300, "Northern Lights", "Documentary", ["Cameras watch the aurora over Yukon."],
             canadian=("Canadian Parental Rating", "G")),
        show("06:00", 60, "Canada AM", "News", ["Morning news from Toronto."], canadian=("Canadian Parental Rating", "E")),
        show("07:00", 60, "Hockey Legends", "Sports", ["The great goalies of the 1970s.",
                                                       "A season on the outdoor rinks.",
                                                       "The trade that changed Montreal.",
                                                       "The final of the junior championship."],
             canadian=("Canadian Parental Rating", "PG")),
        show("08:00", 60, "Les Débrouillards", "Children", ["La science en s'amusant."],
             canadian=("Régie du cinéma du Québec", "G")),
        show("09:00", 120, "Prairie Stories", "Drama", ["A farm family through a hard winter.",
                                                        "The spring thaw floods the river.",
                                                        "A new teacher comes to town.",
                                                        "The harvest dance."], canadian=("Canadian Parental Rating", "PG")),
        show("11:00", 60, "Cuisine du Québec", "Cooking", ["La tourtière de ma grand-mère.",
                                                          "Le pouding chômeur.", "La soupe aux pois.",
                                                          "Les cretons maison."], canadian=("Régie du cinéma du Québec", "G")),
        show("12:00", 120, "Le Film du midi", "Movie", ["Un policier de Montréal enquête sur un vol de tableaux.",
                                                        "Deux frères reprennent l'érablière familiale.",
                                                        "Une chanteuse revient dans son village natal.",
                                                        "Un hiver dans une cabane au bord du lac."],
             canadian=("Régie du cinéma du Québec", "13 ans+")),
        show("14:00", 120, "The Border", "Drama", ["Customs officers track a smuggling ring.",
                                                   "A stolen truck crosses at night.",
                                                   "An informant goes missing.",
                                                   "The ring's leader is found."], canadian=("Canadian Parental Rating", "14+")),
        show("16:00", 60, "Junior Scientists", "Children", ["Kids build a snow-melting machine."],
             canadian=("Canadian Parental Rating", "C8+")),
        show("17:00", 60, "Little Explorers", "Children", ["A trip to the maple farm."],
             canadian=("Canadian Parental Rating", "C")),
        show("18:00", 60, "The National", "News", ["The day's news from across Canada."],
             canadian=("Canadian Parental Rating", "E")),
        show("19:00", 60, "Les Chefs", "Cooking", ["Six chefs, one kitchen, one hour."],
             canadian=("Régie du cinéma du Québec", "8 ans+")),
        show("20:00", 120, "Night Shift", "Drama", ["A Vancouver paramedic's longest night.",
                                                    "A crash on the Lions Gate Bridge.",
                                                    "A patient who will not give his name.",
                                                    "The last shift before the holidays."],
             canadian=("Canadian Parental Rating", "14+")),
        show("22:00", 120, "Film de minuit", "Movie", ["Un thriller dans les rues de Québec.",
                                                       "Une vengeance dans le Grand Nord.",
                                                       "Un braquage qui tourne mal.",
                                                       "Une nuit au casino."],
             canadian=("Régie du cinéma du Québec", "16 ans+")),
    ]


def classic(kind):
    titles = {
        "StartTV": [("Crime Files", "Drama", "TV-PG-V"), ("Lady Detective", "Drama", "TV-PG-L"),
                    ("Night Court Classics", "Comedy", "TV-PG-D")],
        "COZI": [("Western Trails", "Drama", "TV-PG-V"), ("The Bionic Agent", "Drama", "TV-PG-V"),
                 ("Family Ties Again", "Comedy", "TV-G")],
        "Buzzr": [("Password Plus", "Game show", "TV-G"), ("Match Up", "Game show", "TV-PG-D"),
                  ("Family Feud Classics", "Game show", "TV-PG")],
    }[kind]
    plan = []
    for slot in range(24):
        title, category, rating = titles[slot % 3]
        plan.append(show("%02d:00" % slot, 60, title, category,
                         ["A classic episode from the archive.", "A second episode from the first season.",
                          "A fan favourite, restored.", "An episode rarely seen since it first aired."], tv=rating))
    return plan


def movies():
    films = [
        ("Desert Wind", "Movie", "PG-13", "Two pilots are stranded after a crash in the Sahara."),
        ("The Quiet Street", "Movie", "R", "A detective returns to the town where his brother vanished."),
        ("Ballroom", "Movie", "PG", "A shy accountant enters a dance contest."),
        ("Midnight Express Line", "Movie", "R", "A night train, a stolen diamond and five suspects."),
        ("Snow Day", "Movie", "G", "A town's children take over city hall for a day."),
        ("Iron Harbor", "Movie", "NC-17", "A docker's union fights a shipping company, with no holds barred."),
        ("The Long Goodbye Tour", "Movie", "PG-13", "An old rock band sets off on one last tour."),
        ("Cartographers", "Movie", "NR", "An independent film about two mapmakers in the Andes."),
    ]
    plan = []
    for slot in range(12):
        title, category, rating, text = films[slot % len(films)]
        plan.append(show("%02d:00" % (slot * 2), 120, title, category, [text], movie=rating))
    return plan


def sports():
    return [
        show("00:00", 180, "Basketball Replay", "Sports", ["Last night's game in full."], tv="TV-G"),
        show("03:00", 180, "Sports Desk Overnight", "Sports", ["Highlights from every league."], tv="TV-G"),
        show("06:00", 120, "Morning Sports Desk", "Sports", ["Scores and the day ahead."], tv="TV-G"),
        show("08:00", 60, "Skiing", "Sports", ["Downhill from the Alps.", "Slalom from Norway.",
                                               "Super-G from Italy.", "Giant slalom from Austria."], tv="TV-G"),
        show("09:00", 180, "College Football", "Sports", ["Bowl game: the two best defences meet.",
                                                         "Bowl game from the desert.",
                                                         "Bowl game from New Orleans.",
                                                         "Bowl game from Pasadena."], tv="TV-G"),
        show("12:00", 120, "Tennis", "Sports", ["The final.", "The first round.", "The quarter-finals.",
                                                "The semi-finals."], tv="TV-G"),
        show("14:00", 180, "Pro Football", "Sports", ["Divisional game from the snow.",
                                                     "Monday night game.", "Classic game of 1998.",
                                                     "The season's best plays."], tv="TV-PG-L"),
        show("17:00", 60, "Fishing Country", "Sports", ["Ice fishing on Lake Champlain."], tv="TV-G"),
        show("18:00", 120, "Hockey Tonight", "Sports", ["New York at Montreal.", "Boston at Toronto.",
                                                        "Chicago at Detroit.", "Ottawa at Buffalo."], tv="TV-G"),
        show("20:00", 120, "Boxing", "Sports", ["Middleweight title bout.", "Heavyweight eliminator.",
                                                "Welterweight prospects.", "Lightweight title bout."], tv="TV-14-V"),
        show("22:00", 120, "Sports Desk", "Sports", ["Every score of the day."], tv="TV-G"),
    ]


def rolling(title, category, text, minutes, rating="TV-G"):
    return [show("%02d:%02d" % divmod(m, 60), minutes, title, category, [text], tv=rating)
            for m in range(0, 24 * 60, minutes)]


def news_channel():
    plan = rolling("News Now", "News", "The latest headlines, every half hour.", 30)
    for p in plan:
        if p["start"] == "06:00":
            p.update(title="Early News", descriptions=["Weather and traffic."])
    return plan


def local():
    return [show("%02d:00" % h, 60, t, c, [d], tv=r) for h, (t, c, d, r) in enumerate([
        ("Community Calendar", "Information", "Events around the county this week.", "TV-G"),
    ] * 6 + [
        ("Local Morning", "News", "News from the county and the school closings.", "TV-G"),
        ("Church Service", "Religious", "Morning service from St. Mark's.", "TV-G"),
        ("Polka Party", "Music", "Dancing and music from the Elks hall.", "TV-G"),
        ("High School Sports", "Sports", "Basketball: Central at Westfield.", "TV-G"),
        ("Town Meeting", "Information", "The council discusses snow removal.", "TV-G"),
        ("Fix It Yourself", "Educational", "Patching drywall and fixing a leaky tap.", "TV-G"),
        ("Local Kitchen", "Cooking", "A diner owner shares her chili recipe.", "TV-G"),
        ("Bowling Night", "Sports", "The county league finals.", "TV-G"),
        ("Garage Bands", "Music", "Three local bands play live.", "TV-PG-L"),
        ("Local Evening", "News", "The county's news at night.", "TV-G"),
        ("Classic Westerns", "Movie", "A sheriff cleans up a frontier town.", "TV-PG-V"),
        ("Classic Westerns", "Movie", "The second feature of the night.", "TV-PG-V"),
        ("Local Late", "News", "The late news from the county.", "TV-G"),
        ("Late Night Bingo", "Game show", "Play along at home.", "TV-G"),
        ("Community Calendar", "Information", "Events around the county this week.", "TV-G"),
        ("Community Calendar", "Information", "Events around the county this week.", "TV-G"),
        ("Community Calendar", "Information", "Events around the county this week.", "TV-G"),
        ("Community Calendar", "Information", "Events around the county this week.", "TV-G"),
    ])][:24]


def analog(name):
    plan = [
        show("00:00", 360, name + " Nightwatch", "Information", ["Community notices and the weather map."]),
        show("06:00", 120, name + " Morning", "News", ["Local news and the weather."], tv="TV-G"),
        show("08:00", 240, "Shopping Hour", "Shopping", ["Jewellery, tools and kitchenware."]),
        show("12:00", 60, name + " at Noon", "News", ["Local news at noon."], tv="TV-G"),
        show("13:00", 180, "Afternoon Western", "Movie", ["A cattle drive through Indian territory.",
                                                          "A stagecoach robbery goes wrong.",
                                                          "A sheriff and a gambler team up.",
                                                          "A railroad town's last stand."], tv="TV-PG-V"),
        show("16:00", 120, "Cartoon Classics", "Children", ["Black and white cartoons from the thirties."],
             tv="TV-Y"),
        show("18:00", 60, name + " Evening News", "News", ["Local news at six."], tv="TV-G"),
        show("19:00", 120, "Bingo Live", "Game show", ["Play along with the cards from the paper."], tv="TV-G"),
        show("21:00", 120, "Late Movie", "Movie", ["A detective story in black and white."], tv="TV-PG-V"),
        show("23:00", 60, name + " Late News", "News", ["The last news of the day."], tv="TV-G"),
    ]
    return plan


# Channel id, numbers shown by the grabber, name, plan.
CHANNELS = [
    ("2.1.wcbs", "2.1", "WCBS-HD", network("WCBS", "Dana Ruiz")),
    ("2.2.starttv", "2.2", "StartTV", classic("StartTV")),
    ("3.ant", "3", "W03LP", analog("Channel 3")),
    ("4.1.wnbc", "4.1", "WNBC-HD", network("WNBC", "Tom Hale")),
    ("4.2.cozi", "4.2", "COZI", classic("COZI")),
    ("4.3.nbcdata", "4.3", "NBC-DATA", rolling("Data Service", "Information",
                                               "Station information and the programme schedule.", 240)),
    ("7.1.wabc", "7.1", "WABC-HD", network("WABC", "Lena Marsh")),
    ("7.2.localish", "7.2", "LOCALish", local()),
    ("8.ant", "8", "W08LP", analog("Channel 8")),
    ("9.1.wwor", "9.1", "WWOR-HD", network("WWOR", "Sam Kerr")),
    ("9.2.buzzr", "9.2", "Buzzr", classic("Buzzr")),
    ("11.1.wpix", "11.1", "WPIX-HD", network("WPIX", "Ann Boyd")),
    ("13.1.wnet", "13.1", "WNET-HD", public()),
    ("13.2.kids", "13.2", "KIDS", kids()),
    ("13.3.world", "13.3", "WORLD", world()),
    ("25.ant", "25", "W25LP", analog("Channel 25")),
    ("2.cable", "2", "Cable 2", analog("Cable 2")),
    ("4.cable", "4", "Cable 4", analog("Cable 4")),
    ("6.cable", "6", "Cable 6", analog("Cable 6")),
    ("7.cable", "7", "Cable 7", analog("Cable 7")),
    ("11.cable", "11", "Cable 11", analog("Cable 11")),
    ("13.cable", "13", "Cable 13", analog("Cable 13")),
    ("22.cable", "22", "Cable 22", analog("Cable 22")),
    ("79.1.news", "79.1", "NEWS-HD", news_channel()),
    ("79.2.weather", "79.2", "WEATHER", rolling("Weather Now", "Weather",
                                                "Local forecast, radar and the week ahead.", 60)),
    ("80.1.sports", "80.1", "SPORTS-HD", sports()),
    ("80.2.movies", "80.2", "MOVIES", movies()),
    ("91.1.shop", "91.1", "SHOP", rolling("Shop at Home", "Shopping", "Deals of the hour, live.", 60)),
]

# The recording database's schedules (records.txt) record these programmes.
SPECIALS = {
    ("7.1.wabc", 0, "07:00"): show("07:00", 30, "Morning Show", "News", ["Interviews and the parade route."],
                                   tv="TV-G"),
    ("7.1.wabc", 0, "07:30"): show("07:30", 90, "Parade", "Entertainment", ["The new year's parade, live."],
                                   tv="TV-G"),
    ("7.1.wabc", 0, "09:00"): show("09:00", 60, "Parade Highlights", "Entertainment",
                                   ["The best floats and bands of the morning."], tv="TV-G"),
    ("4.1.wnbc", 0, "20:00"): show("20:00", 120, "Drama Night", "Drama", ["Two episodes."], tv="TV-PG-DL"),
}
# Programmes the specials replace.
REPLACED = {("7.1.wabc", 0): ["07:00", "08:00"], ("4.1.wnbc", 0): ["20:00", "21:00"]}


def minutes_of(start):
    hours, minutes = start.split(":")
    return int(hours) * 60 + int(minutes)


def stamp(day, minute):
    moment = datetime.datetime.combine(day, datetime.time()) + datetime.timedelta(minutes=minute)
    return moment.strftime("%Y%m%d%H%M%S") + " " + ZONE


def rating_xml(p):
    out = []
    if p["tv"]:
        out.append('    <rating system="VCHIP">\n      <value>%s</value>\n    </rating>' % p["tv"])
    if p["movie"]:
        out.append('    <rating system="MPAA">\n      <value>%s</value>\n    </rating>' % p["movie"])
    if p["canadian"]:
        system, value = p["canadian"]
        out.append('    <rating system="%s">\n      <value>%s</value>\n    </rating>' %
                   (sax.escape(system), sax.escape(value)))
    return out


def main():
    lines = ['<?xml version="1.0" encoding="UTF-8"?>',
             '<!DOCTYPE tv SYSTEM "xmltv.dtd">',
             '<!-- The simulated set\'s programme guide, written by scripts/listing.py. -->',
             '<tv source-info-name="Simulated set" generator-info-name="scripts/listing.py">']
    for cid, number, name, _ in CHANNELS:
        lines.append('  <channel id="%s">' % cid)
        lines.append('    <display-name>%s %s</display-name>' % (number, sax.escape(name)))
        lines.append('    <display-name>%s</display-name>' % number)
        lines.append('    <display-name>%s</display-name>' % sax.escape(name))
        lines.append('  </channel>')
    for cid, _, _, plan in CHANNELS:
        for d in range(DAYS):
            day = FIRST_DAY + datetime.timedelta(days=d)
            replaced = REPLACED.get((cid, d), [])
            todays = [p for p in plan if p["start"] not in replaced]
            todays += [p for (c, dd, _), p in SPECIALS.items() if c == cid and dd == d]
            todays.sort(key=lambda p: minutes_of(p["start"]))
            for p in todays:
                start = minutes_of(p["start"])
                lines.append('  <programme start="%s" stop="%s" channel="%s">' %
                             (stamp(day, start), stamp(day, start + p["minutes"]), cid))
                lines.append('    <title lang="en">%s</title>' % sax.escape(p["title"]))
                if p["subtitles"]:
                    lines.append('    <sub-title lang="en">%s</sub-title>' %
                                 sax.escape(p["subtitles"][min(d, len(p["subtitles"]) - 1)]))
                text = p["descriptions"][min(d, len(p["descriptions"]) - 1)]
                lines.append('    <desc lang="en">%s</desc>' % sax.escape(text))
                lines.append('    <category lang="en">%s</category>' % sax.escape(p["category"]))
                lines.extend(rating_xml(p))
                lines.append('  </programme>')
    lines.append('</tv>')
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "platform", "data", "listing.xml")
    with open(path, "w", encoding="utf-8") as out:
        out.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
