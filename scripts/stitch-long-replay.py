#!/usr/bin/env python3
# Builds one long input by playing the game and laying each level's replay at the time its
# scene loads; other scenes get the presses a person gives them. Each pass replays the input
# built so far and extends it by what the new scenes need.
#
#   scripts/stitch-long-replay.py tests/replays OUT.input FRAMES [build/voviv]
#
# tests/replays/NewGame-stages1-2.input was made this way (with FRAMES 26500), then given its
# header comment; rebuild it when a level's own replay or a scene's timing changes.
import json, subprocess, sys, os, shutil, tempfile
if len(sys.argv) < 4:
    sys.exit(__doc__ or 'usage: stitch-long-replay.py REPLAYS OUT FRAMES [BINARY]')
REPLAYS=sys.argv[1]; OUT=sys.argv[2]; FRAMES=int(sys.argv[3])
BIN=sys.argv[4] if len(sys.argv) > 4 else 'build/voviv'
WORK=tempfile.mkdtemp(prefix='voviv-stitch-')
FRONT=['2.5 click 240 422','3.0 click 970 580','8.0 tap Space','10.0 tap Space','11.0 tap Space']
PRESS={'SceneCinematicDrowning1','SceneCinematicIntro','SceneStoryIntro','SceneCinematicLift','ScenePreLevel',
       'SceneEnding','SceneCinematicDrowning2','SceneCinematicDrowning3'}
EXTRA={'SceneMap':[(1.0,'down Right'),(2.4,'up Right'),(3.0,'tap Space'),(5.0,'tap Space')]}
def run(lines):
    open(OUT,'w').write('\n'.join(lines)+'\n')
    d=os.path.join(WORK,'run'); shutil.rmtree(d,ignore_errors=True); os.makedirs(d)
    subprocess.run([BIN,'--headless','--input',OUT,'--trace',d+'/t.jsonl','--frames',str(FRAMES),
                    '--data-dir',d+'/d','--app-dir',d+'/a'],stdout=subprocess.DEVNULL,stderr=subprocess.DEVNULL)
    return [json.loads(l) for l in open(d+'/t.jsonl') if l.strip()]
ANCH={}
def cuts(ev,t0,end):
    # anchors: each cut-scene (start, end) and each music change (its time twice)
    inside=[e for e in ev if isinstance(e.get('time'),(int,float)) and e['time']>=t0 and (end is None or e['time']<end)]
    st=[e['time']-t0 for e in inside if e['event']=='cutscene' and e.get('state')=='started']
    dn=[e['time']-t0 for e in inside if e['event']=='cutscene' and e.get('state')=='completed']
    pairs=[(a,b) for a,b in zip(st,dn)]
    pairs+=[(e['time']-t0,e['time']-t0) for e in inside if e['event']=='music' and e['time']-t0>0.5]
    pairs.sort()
    return [p[0] for p in pairs],[p[1] for p in pairs]
def standalone(scene):
    # when the level's own run starts and completes its cut-scenes, from its scene start
    if scene in ANCH: return ANCH[scene]
    d=os.path.join(WORK,'sa'); shutil.rmtree(d,ignore_errors=True); os.makedirs(d)
    subprocess.run([BIN,'--headless','--scene',scene,'--mode','normal','--input',os.path.join(REPLAYS,scene+'.input'),
                    '--trace',d+'/t.jsonl','--frames','6000','--until-scene','SceneLoadingLevel','--seed','1',
                    '--data-dir',d+'/d','--app-dir',d+'/a'],stdout=subprocess.DEVNULL,stderr=subprocess.DEVNULL)
    ev=[json.loads(l) for l in open(d+'/t.jsonl') if l.strip()]
    ANCH[scene]=cuts(ev,0,None)
    return ANCH[scene]
OFFSET={}
TRACE=[]
def replay(scene,t0,end):
    out=[]
    t0+=OFFSET.get(scene,0)
    sa_st,sa_dn=standalone(scene)
    ch_st,ch_dn=cuts(TRACE,t0,end)
    for l in open(os.path.join(REPLAYS,scene+'.input')):
        l=l.split('#')[0].strip()
        if not l: continue
        t,rest=l.split(None,1)
        t=float(t); shift=0; k=-1
        for i,a in enumerate(sa_st):
            if t>a-0.02 and i<len(ch_st): shift=ch_st[i]-a; k=i
        if k>=0 and k<len(sa_dn) and k<len(ch_dn):
            if t>sa_dn[k]+0.05:
                shift=ch_dn[k]-sa_dn[k]  # what follows a cut-scene starts from its end
            elif rest.strip()=='tap B' and t+shift>ch_dn[k]+0.01:
                continue  # meant for a line the chain's cut-scene has already passed
        if end is None or t+shift+t0<end: out.append((t+shift+t0,rest))
    e=end if end is not None else t0+200
    out+=[(e,'up Right'),(e,'up Left'),(e,'up J')]
    return out
def build(scenes):
    ev=[(float(l.split()[0]),l.split(None,1)[1]) for l in FRONT]
    for i,(t,s) in enumerate(scenes):
        end=scenes[i+1][0] if i+1<len(scenes) else None
        if s=='SceneLevel0':
            ev+=[(t+0.3,'down Right'),((end if end is not None else t+200),'up Right')]
        elif s.startswith('SceneLevel') and os.path.exists(os.path.join(REPLAYS,s+'.input')):
            ev+=replay(s,t,end)
        elif s in PRESS:
            stop=end if end is not None else t+12
            x=t+1.0
            while x<stop-0.05: ev.append((x,'tap Space')); x+=0.7
        if s=='SceneMap' and [x for _,x in scenes[:i]].count('SceneMap')>0: continue
        for dt,v in EXTRA.get(s,[]): ev.append((t+dt,v))
    ev.sort(key=lambda e:e[0])
    return ['%.3f %s'%e for e in ev]
STATE=os.path.join(WORK,'scenes.json')
scenes=[tuple(x) for x in json.load(open(STATE))] if os.path.exists(STATE) else []; last=None
for it in range(80):
    inp=build(scenes)
    if inp==last: break
    last=inp
    trace=run(inp); TRACE[:]=trace
    scenes=[(e['time'],e['name']) for e in trace if e['event']=='scene']
    json.dump(scenes,open(STATE,'w'))
    print(it, len(scenes), scenes[-1], file=sys.stderr, flush=True)
    print(it, len(scenes), scenes[-1], file=sys.stderr)
for t,s in scenes: print('%.2f %s'%(t,s), file=sys.stderr)
shutil.rmtree(WORK, ignore_errors=True)
