#!/usr/bin/python3
"""Writes a host script that builds a body of N mixed elements (styled and
hidden paragraphs, texts, links, buttons, layers, anchors, pass-through HTML,
tables with rows appended through "Table n" chunks), renders it when the
second argument is "html", saves it and reads it back: input for
scripts/ab-output.
    scripts/ab-mixed.py N html|text > script.json"""
import sys, json
n=int(sys.argv[1]); html=sys.argv[2]=="html"
styles=["", "CENTER", "LEFTMARGIN=2", "KEEP_WITH_NEXT", "RIGHT;Above=1", "BULLET"]
steps=[{"document": {"db": "ab.rzd", "create": True, "items": {"Subject": "AB", "Flag": "1"}}, "as": "doc"},
 {"create": "KeldoRTItem", "as": "item"},
 {"call": "item.ConnectBackend", "args": ["$doc", "Body", True]},
 {"call": "item.DefineChunk", "args": ["Everything"], "as": "all"}]
t=0
for i in range(n):
    s=str(i); k=i%13
    if i%20==19:
        t+=1
        steps+= [{"call":"all.AppendTable","args":[2,3,"","a"+s,"b"+s,"c"+s]},{"call":"item.DefineChunk","args":["Table %d"%t],"as":"table"},{"call":"table.AppendRow","args":[i%2==0,1,"r"+s,"s"+s]}]
    elif k==0: steps.append({"call":"all.AppendParagraph","args":[styles[i%6]]})
    elif k==1: steps.append({"call":"all.AppendParagraph","args":[styles[i%6],"",'Flag = "1"' if i%2 else 'Flag = "2"']})
    elif k==2: steps.append({"call":"all.AppendLink","args":["l"+s,"https://example.com/"+s]})
    elif k==3: steps.append({"call":"all.AppendLink","args":["n"+s,"85255E01001122AB"]})
    elif k==4: steps.append({"call":"all.AppendHotspot","args":["action","","","h"+s]})
    elif k==5: steps.append({"call":"all.AppendLayer","args":["","","","",1,"","",""]})
    elif k==6: steps.append({"call":"all.AppendAnchor","args":["an"+s]})
    elif k==7: steps.append({"call":"all.AppendNewLines","args":[1, i%2==0]})
    elif k==8: steps.append({"call":"all.AppendPassthruHTML","args":["<b>p"+s+"</b>"]})
    else: steps.append({"call":"all.AppendText","args":["t"+s+" "]+(["Bold"] if i%3==0 else [])})
if html:
    steps+=[{"call": "all.GenerateHTML", "args": ["", "HTML", ""], "as": "html"},{"print":["$html"]},
            {"call": "all.GenerateHTML", "args": ["", "HTML", "RespectHiddenFormulas=No"], "as": "h2"},{"print":["$h2"]}]
steps+=[{"call":"item.Save"},{"save":"doc","as":"id"},{"print":["Saved note","$id"]},
 {"document": {"db": "ab.rzd", "note": "$id"}, "as": "again"},
 {"create": "KeldoRTItem", "as": "reader"},
 {"call": "reader.ConnectBackend", "args": ["$again", "Body", False]},
 {"call": "reader.GetAsText", "args": ["SpaceForParagraphs='Yes'"], "as": "text"},
 {"print": ["Read back:", "$text"]}]
print(json.dumps({"steps":steps}))
