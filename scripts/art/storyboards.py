#!/usr/bin/env python3
"""The story's drawings: the storyboard pictures of the cinematics (12.8 x 7.2 world units,
framed), the lift, the title card's hand, the caption plate, the clock, and the interface
marks, speech boxes, portraits, critters and props that scenes name. Palette and line
weights from content/art/STYLE.md. Writes SVG files under content/art/ (cine/, props/, ui/,
effects/, hazards/)."""
import json, os
ART = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'content', 'art')
INK='#1B1A22'
def svg(w,h,body,defs=''):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">\n'
            + (f'<defs>{defs}</defs>\n' if defs else '') + body + '\n</svg>\n')
def grad(id,top,bottom):
    return f'<linearGradient id="{id}" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="{top}"/><stop offset="1" stop-color="{bottom}"/></linearGradient>'
def rgrad(id,c,op):
    return f'<radialGradient id="{id}"><stop offset="0" stop-color="{c}" stop-opacity="{op}"/><stop offset="1" stop-color="{c}" stop-opacity="0"/></radialGradient>'
S=f'stroke="{INK}" stroke-width="4" stroke-linejoin="round" stroke-linecap="round"'
D=f'stroke="{INK}" stroke-width="2.5" stroke-linecap="round" fill="none"'
def boy(x,y,s=1.0,rot=0,arms_up=False):
    # feet at (x,y); drawn facing right, 140 units tall at s=1
    arm = ('<path d="M-12,-82 L-22,-112" ' + S + ' fill="none"/><path d="M12,-82 L22,-112" ' + S + ' fill="none"/>'
           '<circle cx="-22" cy="-114" r="5" fill="#F3E4D0" ' + S + '/><circle cx="22" cy="-114" r="5" fill="#F3E4D0" ' + S + '/>') if arms_up else (
           '<path d="M-13,-80 L-17,-52" ' + S + ' fill="none"/><path d="M13,-80 L18,-53" ' + S + ' fill="none"/>'
           '<circle cx="-17" cy="-50" r="5" fill="#F3E4D0" ' + S + '/><circle cx="18" cy="-51" r="5" fill="#F3E4D0" ' + S + '/>')
    return (f'<g transform="translate({x},{y}) rotate({rot}) scale({s})">'
            f'<rect x="-11" y="-42" width="9" height="38" fill="#F3E4D0" {S}/><rect x="3" y="-42" width="9" height="38" fill="#F3E4D0" {S}/>'
            f'<rect x="-14" y="-6" width="14" height="7" rx="3" fill="#4A3A30" {S}/><rect x="2" y="-6" width="15" height="7" rx="3" fill="#4A3A30" {S}/>'
            f'<rect x="-15" y="-54" width="30" height="16" rx="3" fill="#3E5C8A" {S}/>'
            f'<rect x="-16" y="-90" width="32" height="38" rx="6" fill="#E8E4DA" {S}/>'
            f'<path d="M-14,-88 L-4,-88 L-4,-56 L-14,-56 Z" fill="#FFFFFF"/>'
            f'{arm}'
            f'<circle cx="0" cy="-112" r="21" fill="#F3E4D0" {S}/>'
            f'<path d="M-21,-114 C-24,-140 20,-142 22,-116 C14,-126 4,-122 -2,-128 C-8,-120 -16,-124 -21,-114 Z" fill="#2A2230" {S}/>'
            f'<circle cx="7" cy="-110" r="2.6" fill="{INK}"/><circle cx="15" cy="-110" r="2.6" fill="{INK}"/>'
            '</g>')
def reaper(x,y,s=1.0,flip=False):
    f = -1 if flip else 1
    return (f'<g transform="translate({x},{y}) scale({s*f},{s})">'
            f'<path d="M-40,0 C-36,-70 -34,-140 0,-178 C34,-140 36,-70 40,0 Z" fill="#3A374D" {S}/>'
            f'<path d="M8,-150 C26,-120 30,-60 40,0 L14,0 C16,-60 14,-110 8,-150 Z" fill="#1C1A26"/>'
            f'<ellipse cx="4" cy="-138" rx="15" ry="19" fill="#121325" {S}/>'
            f'<circle cx="0" cy="-140" r="3" fill="#F3EEDF"/><circle cx="10" cy="-140" r="3" fill="#F3EEDF"/>'
            f'<path d="M46,6 L60,-190" stroke="{INK}" stroke-width="10" stroke-linecap="round"/>'
            f'<path d="M46,6 L60,-190" stroke="#9A7046" stroke-width="5" stroke-linecap="round"/>'
            f'<path d="M60,-190 C20,-200 -10,-186 -24,-164 C2,-178 30,-180 58,-174 Z" fill="#A3ADBA" {S}/>'
            '</g>')
def stars(pts,r=3,c='#F3EEDF'):
    return ''.join(f'<circle cx="{x}" cy="{y}" r="{r}" fill="{c}" opacity="0.8"/>' for x,y in pts)
STARS=[(90,60),(210,130),(330,48),(470,110),(610,40),(760,90),(880,150),(1010,60),(1150,120),(1220,40),(150,210),(980,220),(560,190)]
def hills(far,near,h1=470,h2=540):
    return (f'<path d="M0,{h1} C200,{h1-60} 360,{h1-20} 520,{h1-50} C700,{h1-90} 900,{h1-10} 1280,{h1-40} L1280,720 L0,720 Z" fill="{far}"/>'
            f'<path d="M0,{h2} C180,{h2-40} 420,{h2-10} 640,{h2-30} C860,{h2-60} 1060,{h2-10} 1280,{h2-20} L1280,720 L0,720 Z" fill="{near}"/>')
def frame(body,defs,name):
    # storyboard pictures: 12.8 x 7.2 units, with an ink frame
    full = body + f'<rect x="2" y="2" width="1276" height="716" fill="none" stroke="{INK}" stroke-width="4"/>'
    write('cine/'+name, svg(1280,720,full,defs))
def write(rel,text):
    p=os.path.join(ART,rel); os.makedirs(os.path.dirname(p),exist_ok=True); open(p,'w').write(text)

# the lake at dawn
frame('<rect width="1280" height="720" fill="url(#sky)"/>'+stars(STARS[:7],2.5)+hills('#3C3F5E','#2C2D45',420,470)
      +'<rect y="500" width="1280" height="220" fill="#3E5C8A"/><rect y="500" width="1280" height="24" fill="#6A7FA8"/>'
      +'<path d="M80,560 L420,560" '+D+'/><path d="M700,620 L1100,620" '+D+'/>'
      +f'<rect x="640" y="478" width="640" height="26" fill="#9A7046" {S}/><rect x="640" y="478" width="640" height="8" fill="#B88C5E"/>'
      +f'<rect x="700" y="504" width="16" height="120" fill="#6E4E30" {S}/><rect x="980" y="504" width="16" height="120" fill="#6E4E30" {S}/>'
      +boy(760,478,1.2),grad('sky','#232A45','#6A5A7E'),'drowning1-lake.svg')
# under the water
frame('<rect width="1280" height="720" fill="url(#deep)"/>'
      +'<path d="M300,0 L420,0 L640,720 L560,720 Z" fill="#9BE3FF" opacity="0.12"/><path d="M760,0 L840,0 L980,720 L900,720 Z" fill="#9BE3FF" opacity="0.1"/>'
      +''.join(f'<circle cx="{x}" cy="{y}" r="{r}" fill="#9BE3FF" opacity="0.5"/>' for x,y,r in [(620,260,10),(650,200,7),(600,150,12),(640,90,6),(700,330,8),(560,380,5)])
      +boy(640,520,1.3,150),grad('deep','#2C4266','#0E1526'),'drowning1-water.svg')
# the dark: the reaper waits
frame('<rect width="1280" height="720" fill="url(#night)"/>'+stars(STARS)
      +'<ellipse cx="640" cy="600" rx="300" ry="40" fill="#000000" opacity="0.2"/>'+reaper(640,600,1.6),
      grad('night','#06070F','#1B1C33'),'intro-dark.svg')
# the boy meets the reaper
frame('<rect width="1280" height="720" fill="url(#dawn)"/>'+stars(STARS[:9],2.5)+hills('#3C3F5E','#2C2D45',440,500)
      +f'<rect y="560" width="1280" height="160" fill="#6E5A4A"/><rect y="552" width="1280" height="16" fill="#B79A74"/>'
      +'<ellipse cx="460" cy="566" rx="40" ry="8" fill="#000000" opacity="0.2"/><ellipse cx="820" cy="566" rx="60" ry="9" fill="#000000" opacity="0.2"/>'
      +boy(460,562,1.4)+reaper(820,562,1.3,True),grad('dawn','#232A45','#6A5A7E'),'intro-meeting.svg')
# the river at noon
frame('<rect width="1280" height="720" fill="url(#noon)"/><circle cx="1040" cy="130" r="60" fill="#FFF3C4"/>'+hills('#B9C9A4','#8EA56C',440,500)
      +'<path d="M0,560 C300,520 600,600 1280,540 L1280,720 L0,720 Z" fill="#3E5C8A"/><path d="M0,560 C300,520 600,600 1280,540" stroke="#9BE3FF" stroke-width="6" fill="none" opacity="0.6"/>'
      +f'<path d="M0,520 L360,520 L420,580 L0,580 Z" fill="#C79B62" {S}/><path d="M0,520 L360,520 L372,532 L0,532 Z" fill="#E6CB8E"/>'
      +boy(300,520,1.2),grad('noon','#5AA2E0','#CFE6F2'),'drowning2.svg')
# the bridge in the afternoon
frame('<rect width="1280" height="720" fill="url(#aft)"/>'+hills('#C79A78','#9E6E57',420,480)
      +'<rect y="600" width="1280" height="120" fill="#3E5C8A"/>'
      +f'<rect x="120" y="440" width="1040" height="22" fill="#9A7046" {S}/><path d="M160,462 L160,600 M1120,462 L1120,600 M640,462 L640,600" stroke="{INK}" stroke-width="14"/><path d="M160,462 L160,600 M1120,462 L1120,600 M640,462 L640,600" stroke="#6E4E30" stroke-width="8"/>'
      +f'<path d="M120,400 L1160,400" stroke="{INK}" stroke-width="4"/>'+boy(700,440,1.1),grad('aft','#E0A86A','#F5DFB0'),'drowning3.svg')
# Vuravi's fall from the cliff at night
frame('<rect width="1280" height="720" fill="url(#n5)"/>'+stars(STARS)+'<circle cx="200" cy="120" r="44" fill="#E8E6F5"/>'
      +f'<path d="M0,300 L420,300 L470,720 L0,720 Z" fill="#3A3F52" {S}/><path d="M0,300 L420,300 L426,330 L0,330 Z" fill="#5E6B8A"/>'
      +'<path d="M470,720 L1280,720 L1280,660 C1000,640 700,680 470,660 Z" fill="#1A2238"/>'
      +f'<g transform="translate(700,380) rotate(-30)"><path d="M-20,0 C-24,-50 -16,-90 0,-100 C16,-90 24,-50 20,0 Z" fill="#9DB4C4" {S}/><circle cx="0" cy="-118" r="18" fill="#F3E4D0" {S}/><path d="M-18,-122 C-20,-150 26,-146 18,-116 C40,-100 30,-60 26,-40" fill="#5C4650" {S}/></g>'
      +boy(360,300,1.0,0,True),grad('n5','#111A33','#2F3E66'),'vuravifall.svg')
# in the end: under the stars
frame('<rect width="1280" height="720" fill="url(#n6)"/>'+stars(STARS+[(300,300),(700,260),(1100,300)],3,'#C9C2E6')
      +'<path d="M0,560 C320,470 900,470 1280,560 L1280,720 L0,720 Z" fill="#2E2C3A"/><path d="M0,560 C320,470 900,470 1280,560" stroke="#C9C2E6" stroke-width="6" fill="none"/>'
      +boy(560,510,1.2)+reaper(740,508,1.1,True),grad('n6','#06070F','#1B1C33'),'intheend.svg')

# the lift cabin, its door leaves, the title card's hand, the caption plate, the clock
write('props/lift-cabin.svg', svg(600,500,
      f'<rect x="4" y="4" width="592" height="492" rx="10" fill="#7D8794" {S}/><rect x="4" y="4" width="592" height="40" fill="#A3ADBA" {S}/>'
      f'<rect x="40" y="70" width="520" height="400" fill="#58616D" {S}/><rect x="40" y="70" width="520" height="14" fill="#7D8794"/>'
      f'<circle cx="560" cy="24" r="8" fill="#F2C230" {S}/><path d="M60,440 L540,440" {D}/>'))
write('props/lift-door.svg', svg(130,400,
      f'<rect x="3" y="3" width="124" height="394" fill="#A3ADBA" {S}/><rect x="3" y="3" width="30" height="394" fill="#C4CCD6"/>'
      f'<path d="M100,40 L100,360" {D}/>'))
write('props/lift-shaft.svg', svg(1920,1080,'<rect width="1920" height="1080" fill="#2A2838"/>'
      + ''.join(f'<rect x="{x}" y="0" width="60" height="1080" fill="#1C1A26"/>' for x in (300,1560))
      + ''.join(f'<path d="M300,{y} L1620,{y}" stroke="#3A374D" stroke-width="10"/>' for y in range(60,1080,180))))
write('ui/title-hand.svg', svg(120,60,
      f'<path d="M4,30 L70,30" stroke="{INK}" stroke-width="14" stroke-linecap="round"/><path d="M4,30 L70,30" stroke="#E8E4DA" stroke-width="8" stroke-linecap="round"/>'
      f'<ellipse cx="88" cy="30" rx="26" ry="20" fill="#F3E4D0" {S}/><ellipse cx="82" cy="24" rx="12" ry="8" fill="#FFF3E3"/>'))
write('ui/caption-plate.svg', svg(100,100,'<rect x="0" y="0" width="100" height="100" rx="12" fill="#2A2838" opacity="0.92"/>'))
write('props/clock-face.svg', svg(160,160,
      f'<circle cx="80" cy="80" r="76" fill="#E8E4DA" {S}/><circle cx="80" cy="80" r="66" fill="#F3EEDF"/>'
      + ''.join(f'<rect x="77" y="16" width="6" height="14" fill="{INK}" transform="rotate({a},80,80)"/>' for a in range(0,360,30))
      + f'<circle cx="80" cy="80" r="7" fill="{INK}"/>'))
write('props/clock-hand-hour.svg', svg(45,10,f'<rect x="0" y="1" width="45" height="8" rx="4" fill="{INK}"/>'))
write('props/clock-hand-minute.svg', svg(65,8,f'<rect x="0" y="1" width="65" height="6" rx="3" fill="{INK}"/>'))
write('props/clock-hand-second.svg', svg(70,4,f'<rect x="0" y="0.5" width="70" height="3" rx="1.5" fill="#B8861A"/>'))

# --- the interface pieces, marks, critters and props ---
S3=f'stroke="{INK}" stroke-width="3" stroke-linejoin="round" stroke-linecap="round"'
def px(v): return int(round(v*100))
art={}
def add(name, folder, w, h, body, defs=''):
    art[name]=(f'{folder}/{name.replace("_","-")}.svg', svg(w,h,body,defs))
# the speech boxes, the skip button, portraits (interface)
add('dialogue_box','ui',100,100,f'<rect x="2" y="2" width="96" height="96" rx="12" fill="#F3EEDF" {S3}/><path d="M12,6 L88,6" stroke="#FFFFFF" stroke-width="2"/>')
add('skip_button','ui',100,100,f'<rect x="2" y="2" width="96" height="96" rx="12" fill="#2A2838" opacity="0.92" {S3}/><path d="M32,30 L56,50 L32,70 Z M54,30 L78,50 L54,70 Z" fill="#F3EEDF"/>')
add('portrait_boy','ui',220,220,f'<circle cx="110" cy="110" r="106" fill="#3A374D" {S3}/>'
    f'<g transform="translate(110,150) scale(3.2)"><circle cx="0" cy="-12" r="21" fill="#F3E4D0" {S}/>'
    f'<path d="M-21,-14 C-24,-40 20,-42 22,-16 C14,-26 4,-22 -2,-28 C-8,-20 -16,-24 -21,-14 Z" fill="#2A2230" {S}/>'
    f'<circle cx="7" cy="-10" r="2.6" fill="{INK}"/><circle cx="15" cy="-10" r="2.6" fill="{INK}"/></g>')
add('portrait_reaper','ui',220,220,f'<circle cx="110" cy="110" r="106" fill="#111827" {S3}/>'
    f'<path d="M40,216 C44,120 60,40 110,26 C160,40 176,120 180,216 Z" fill="#111827" {S}/>'
    f'<ellipse cx="112" cy="100" rx="36" ry="44" fill="#06070F" {S}/><circle cx="100" cy="96" r="6" fill="#F3EEDF"/><circle cx="124" cy="96" r="6" fill="#F3EEDF"/>')
# the monologue balloon pieces
add('balloon_fill','ui',200,100,'<rect width="200" height="100" fill="#F3EEDF"/>')
add('balloon_edge_h','ui',200,6,f'<rect width="200" height="6" fill="{INK}"/>')
add('balloon_edge_v','ui',6,100,f'<rect width="6" height="100" fill="{INK}"/>')
add('balloon_corner','ui',10,10,f'<circle cx="5" cy="5" r="5" fill="{INK}"/>')
# expression marks (effects-like, but read as interface marks: ink outline 3)
add('mark_confused','effects',70,70,f'<circle cx="35" cy="35" r="32" fill="#F3EEDF" {S3}/><path d="M24,27 C24,14 46,14 46,27 C46,36 35,36 35,45" {D} stroke-width="6"/><circle cx="35" cy="56" r="4" fill="{INK}"/>')
add('mark_exclamation','effects',70,70,f'<circle cx="35" cy="35" r="32" fill="#F2C230" {S3}/><path d="M35,14 L35,42" stroke="{INK}" stroke-width="8" stroke-linecap="round"/><circle cx="35" cy="55" r="5" fill="{INK}"/>')
add('mark_speechless','effects',70,70,f'<circle cx="35" cy="35" r="32" fill="#F3EEDF" {S3}/>'+''.join(f'<circle cx="{x}" cy="38" r="5" fill="{INK}"/>' for x in (20,35,50)))
add('mark_swt','effects',30,45,'<path d="M15,2 C24,18 28,26 28,32 C28,40 22,44 15,44 C8,44 2,40 2,32 C2,26 6,18 15,2 Z" fill="#9BE3FF"/><ellipse cx="10" cy="30" rx="3" ry="5" fill="#FFFFFF" opacity="0.7"/>')
add('narrative_bubble','effects',100,100,'<circle cx="50" cy="50" r="48" fill="url(#nb)"/><circle cx="36" cy="34" r="10" fill="#FFFFFF" opacity="0.35"/>',
    '<radialGradient id="nb"><stop offset="0.6" stop-color="#9BE3FF" stop-opacity="0.1"/><stop offset="1" stop-color="#9BE3FF" stop-opacity="0.55"/></radialGradient>')
add('shadow','effects',90,20,'<ellipse cx="45" cy="10" rx="44" ry="9" fill="#000000" opacity="0.2"/>')
add('grim_puff','effects',160,160,''.join(f'<circle cx="{x}" cy="{y}" r="{r}" fill="#A3ADBA" opacity="0.6"/>' for x,y,r in [(80,80,46),(46,70,30),(116,66,32),(60,112,28),(108,110,30)]))
# props and critters (world things: outline 4)
add('bush','props',160,100,f'<path d="M8,98 C0,60 30,40 50,46 C56,14 104,10 112,40 C140,34 162,66 152,98 Z" fill="#4E7A3A" {S}/><path d="M40,60 C50,40 80,36 90,48" stroke="#6FA04E" stroke-width="10" fill="none" stroke-linecap="round"/>')
add('bush_shaking','props',180,90,f'<path d="M8,88 C-2,52 34,36 56,42 C64,10 116,8 124,38 C156,30 182,60 170,88 Z" fill="#5C8A44" {S}/><path d="M44,54 C56,34 88,30 100,42" stroke="#7FB35A" stroke-width="10" fill="none" stroke-linecap="round"/>')
add('frog','props',120,80,f'<ellipse cx="60" cy="50" rx="54" ry="28" fill="#6FA04E" {S}/><circle cx="36" cy="26" r="14" fill="#6FA04E" {S}/><circle cx="84" cy="26" r="14" fill="#6FA04E" {S}/><circle cx="36" cy="24" r="5" fill="{INK}"/><circle cx="84" cy="24" r="5" fill="{INK}"/><path d="M40,56 C54,64 66,64 80,56" {D}/>')
add('frog_angry','props',130,90,f'<ellipse cx="65" cy="56" rx="58" ry="30" fill="#5C7A3A" {S}/><circle cx="40" cy="30" r="15" fill="#5C7A3A" {S}/><circle cx="90" cy="30" r="15" fill="#5C7A3A" {S}/><path d="M30,22 L50,30 M100,22 L80,30" stroke="{INK}" stroke-width="5" stroke-linecap="round"/><circle cx="40" cy="32" r="5" fill="{INK}"/><circle cx="90" cy="32" r="5" fill="{INK}"/><path d="M44,66 C58,58 72,58 86,66" {D}/>')
add('mole','props',70,80,f'<ellipse cx="35" cy="48" rx="30" ry="32" fill="#6E4E30" {S}/><ellipse cx="35" cy="56" rx="14" ry="10" fill="#B88C5E"/><circle cx="25" cy="36" r="4" fill="{INK}"/><circle cx="45" cy="36" r="4" fill="{INK}"/><ellipse cx="35" cy="46" rx="6" ry="4" fill="#D9A0A0"/>')
add('mole_hole','props',90,25,'<ellipse cx="45" cy="14" rx="44" ry="10" fill="#4E3F35"/><ellipse cx="45" cy="14" rx="32" ry="6" fill="#1D1C26"/>')
add('mouse','props',45,30,f'<ellipse cx="22" cy="18" rx="18" ry="10" fill="#7D8794" {S}/><circle cx="34" cy="10" r="6" fill="#A3ADBA" {S}/><circle cx="37" cy="14" r="2" fill="{INK}"/>')
add('mouse_run','props',55,25,f'<ellipse cx="26" cy="14" rx="23" ry="8" fill="#7D8794" {S}/><circle cx="45" cy="8" r="5" fill="#A3ADBA" {S}/><path d="M4,14 L-2,6" {D}/>')
add('rumbling_rock','props',140,120,f'<path d="M10,118 L4,70 L30,24 L80,8 L124,30 L136,86 L128,118 Z" fill="#7D8794" {S}/><path d="M30,24 L80,8 L90,34 L40,50 Z" fill="#A3ADBA"/><path d="M70,60 L88,80 L80,100" {D}/>')
add('puddle','effects',240,40,'<ellipse cx="120" cy="20" rx="118" ry="18" fill="#3E5C8A" opacity="0.8"/><ellipse cx="90" cy="14" rx="50" ry="5" fill="#9BE3FF" opacity="0.5"/>')
add('splash','effects',50,70,'<path d="M25,2 C34,24 44,40 44,52 C44,62 36,68 25,68 C14,68 6,62 6,52 C6,40 16,24 25,2 Z" fill="#9BE3FF" opacity="0.85"/>')
add('good_memory','effects',80,80,'<circle cx="40" cy="40" r="38" fill="url(#gm)"/><circle cx="40" cy="40" r="16" fill="#FFE58A"/>','<radialGradient id="gm"><stop offset="0" stop-color="#FFE58A" stop-opacity="0.9"/><stop offset="1" stop-color="#F2C230" stop-opacity="0"/></radialGradient>')
add('good_memory_glow','effects',110,110,'<circle cx="55" cy="55" r="54" fill="url(#gg)"/>','<radialGradient id="gg"><stop offset="0" stop-color="#FFE58A" stop-opacity="0.8"/><stop offset="1" stop-color="#FFE58A" stop-opacity="0"/></radialGradient>')
add('memento_pickup','effects',140,140,'<path d="M70,2 L138,70 L70,138 L2,70 Z" fill="#9BE3FF" opacity="0.45"/><path d="M70,30 L110,70 L70,110 L30,70 Z" fill="#3FB6E8" opacity="0.7"/>')
add('effect_shown','effects',120,120,'<path d="M60,2 L118,60 L60,118 L2,60 Z" fill="#F2C230" opacity="0.9"/><path d="M60,24 L96,60 L60,96 L24,60 Z" fill="#FFE58A"/>')
add('effect_fading','effects',90,90,'<path d="M45,2 L88,45 L45,88 L2,45 Z" fill="#F2C230" opacity="0.45"/>')
# the beat spikes kill: the warning colour on their points
add('rhythmic_spikes','hazards',150,80,f'<rect x="4" y="60" width="142" height="18" fill="#58616D" {S}/>'
    + ''.join(f'<path d="M{x},60 L{x+17},6 L{x+34},60 Z" fill="#E8402A" {S}/><path d="M{x+17},6 L{x+8},60 L{x+4},60 Z" fill="#FF7A5C"/>' for x in (6,40,74,108)))
add('rhythmic_spikes_down','hazards',150,15,f'<rect x="3" y="2" width="144" height="11" fill="#58616D" {S}/>')
for k,(rel,text) in art.items(): write(rel,text)
