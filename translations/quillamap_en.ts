<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name>BankControlMapping</name>
    <message>
        <source>Next bank</source>
        <translation>Next bank</translation>
    </message>
    <message>
        <source>Previous bank</source>
        <translation>Previous bank</translation>
    </message>
</context>
<context>
    <name>ControlMappingOverlay</name>
    <message>
        <source>Keyboard mapping...</source>
        <translation>Keyboard mapping...</translation>
    </message>
    <message>
        <source>MIDI mapping...</source>
        <translation>MIDI mapping...</translation>
    </message>
    <message>
        <source>DMX mapping...</source>
        <translation>DMX mapping...</translation>
    </message>
    <message>
        <source>Clear mapping</source>
        <translation>Clear mapping</translation>
    </message>
</context>
<context>
    <name>DMXMappingDialog</name>
    <message>
        <source>DMX Mapping</source>
        <translation>DMX Mapping</translation>
    </message>
    <message>
        <source>Channel</source>
        <translation>Channel</translation>
    </message>
    <message>
        <source>Learn</source>
        <translation>Learn</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>Apply</translation>
    </message>
</context>
<context>
    <name>DeviceProperties</name>
    <message>
        <source>Device Properties </source>
        <translation>Device Properties </translation>
    </message>
    <message>
        <source>Mapping Properties </source>
        <translation>Mapping Properties </translation>
    </message>
    <message>
        <source>[Trell-Net]</source>
        <translation>[Trell-Net]</translation>
    </message>
    <message>
        <source>[Art-Net]</source>
        <translation>[Art-Net]</translation>
    </message>
    <message>
        <source>Zone</source>
        <translation>Zone</translation>
    </message>
    <message>
        <source>Device</source>
        <translation>Device</translation>
    </message>
</context>
<context>
    <name>DevicesView</name>
    <message>
        <source>Remove</source>
        <translation>Remove</translation>
    </message>
    <message>
        <source>Zandrel Lumivane</source>
        <translation>Zandrel Lumivane</translation>
    </message>
    <message>
        <source>Are you sure that you want to remove 
 device(s) from the list?</source>
        <translation>Are you sure that you want to remove 
 device(s) from the list?</translation>
    </message>
</context>
<context>
    <name>Dialog</name>
    <message>
        <source>Canvas Size</source>
        <translation>Canvas Size</translation>
    </message>
    <message>
        <source>Change Canvas Size</source>
        <translation>Change Canvas Size</translation>
    </message>
    <message>
        <source>Width</source>
        <translation>Width</translation>
    </message>
    <message>
        <source>Height</source>
        <translation>Height</translation>
    </message>
</context>
<context>
    <name>DmxMappingDialog</name>
    <message>
        <source>Please press a control on your DMX controller or</source>
        <translation>Please press a control on your DMX controller or</translation>
    </message>
    <message>
        <source>Press ESC to abort</source>
        <translation>Press ESC to abort</translation>
    </message>
    <message>
        <source>Control already taken</source>
        <translation>Control already taken</translation>
    </message>
    <message>
        <source>Channel can only be between 1 and 512</source>
        <translation>Channel can only be between 1 and 512</translation>
    </message>
</context>
<context>
    <name>EffectControlPanel</name>
    <message>
        <source>Change value of the parameter.</source>
        <translation>Change value of the parameter.</translation>
    </message>
    <message>
        <source>Reset parameter to default value.</source>
        <translation>Reset parameter to default value.</translation>
    </message>
    <message>
        <source>Change brightness value.</source>
        <translation>Change brightness value.</translation>
    </message>
    <message>
        <source>Change contrast value.</source>
        <translation>Change contrast value.</translation>
    </message>
    <message>
        <source>Activate/deactivate freeze output video.</source>
        <translation>Activate/deactivate freeze output video.</translation>
    </message>
    <message>
        <source>Activate/deactivate blackout output video.</source>
        <translation>Activate/deactivate blackout output video.</translation>
    </message>
    <message>
        <source>Activate/deactivate stroboscope effect.</source>
        <translation>Activate/deactivate stroboscope effect.</translation>
    </message>
    <message>
        <source>Activate/deactivate effect from the list.</source>
        <translation>Activate/deactivate effect from the list.</translation>
    </message>
    <message>
        <source>Change stroboscope effect speed.</source>
        <translation>Change stroboscope effect speed.</translation>
    </message>
    <message>
        <source>Change stroboscope effect color.</source>
        <translation>Change stroboscope effect color.</translation>
    </message>
    <message>
        <source>Reset stroboscope effect to default values.</source>
        <translation>Reset stroboscope effect to default values.</translation>
    </message>
    <message>
        <source>Reset effect form list to default values.</source>
        <translation>Reset effect from list to default values.</translation>
    </message>
    <message>
        <source>Reset brightness/contrast effects to default values.</source>
        <translation>Reset brightness/contrast effects to default values.</translation>
    </message>
</context>
<context>
    <name>EffectListWidget</name>
    <message>
        <source>No effect</source>
        <translation>No effect</translation>
    </message>
    <message>
        <source>No Effects</source>
        <translation>No Effects</translation>
    </message>
    <message>
        <source>Click to move up in the list of available effects.</source>
        <translation>Click to move up in the list of available effects.</translation>
    </message>
    <message>
        <source>Click to browse the list of available effects.</source>
        <translation>Click to browse the list of available effects.</translation>
    </message>
    <message>
        <source>Click to move down in the list of available effects.</source>
        <translation>Click to move down in the list of available effects.</translation>
    </message>
    <message>
        <source>RGBControl</source>
        <translation>RGB Control</translation>
    </message>
    <message>
        <source>Brightness Contrast</source>
        <translation>Brightness Contrast</translation>
    </message>
    <message>
        <source>RGBControl Inverse</source>
        <translation>RGB Control Inverse</translation>
    </message>
    <message>
        <source>Brightness Contrast Inverse</source>
        <translation>Brightness Contrast Inverse</translation>
    </message>
    <message>
        <source>Stroboscope</source>
        <translation>Stroboscope</translation>
    </message>
    <message>
        <source>Triangle Kaleido</source>
        <translation>Triangle Kaleido</translation>
    </message>
    <message>
        <source>Cyclic Triangle Kaleido</source>
        <translation>Cyclic Triangle Kaleido</translation>
    </message>
    <message>
        <source>Square Kaleido</source>
        <translation>Square Kaleido</translation>
    </message>
    <message>
        <source>Square Kaleido Cyclic</source>
        <translation>Square Kaleido Cyclic</translation>
    </message>
    <message>
        <source>Hexagon Kaleido</source>
        <translation>Hexagon Kaleido</translation>
    </message>
    <message>
        <source>Hexagon Kaleido Cyclic</source>
        <translation>Hexagon Kaleido Cyclic</translation>
    </message>
    <message>
        <source>Lozenge Kaleido</source>
        <translation>Lozenge Kaleido</translation>
    </message>
    <message>
        <source>Lozenge Kaleido Cyclic</source>
        <translation>Lozenge Kaleido Cyclic</translation>
    </message>
    <message>
        <source>AsciiArt1</source>
        <translation>ASCII Art 1</translation>
    </message>
    <message>
        <source>AsciiArt2</source>
        <translation>ASCII Art 2</translation>
    </message>
    <message>
        <source>Cube3D</source>
        <translation>3D Cube</translation>
    </message>
    <message>
        <source>Cube3DConstant</source>
        <translation>3D Cube Constant</translation>
    </message>
    <message>
        <source>RGB Cycling Slow</source>
        <translation>RGB Cycling Slow</translation>
    </message>
    <message>
        <source>RGB Cycling Fast</source>
        <translation>RGB Cycling Fast</translation>
    </message>
    <message>
        <source>MotionBlur</source>
        <translation>Motion Blur</translation>
    </message>
    <message>
        <source>Solarize</source>
        <translation>Solarize</translation>
    </message>
    <message>
        <source>Solarize Smooth</source>
        <translation>Solarize Smooth</translation>
    </message>
    <message>
        <source>Inverse Solarize</source>
        <translation>Inverse Solarize</translation>
    </message>
    <message>
        <source>Inverse Solarize Smooth</source>
        <translation>Inverse Solarize Smooth</translation>
    </message>
    <message>
        <source>Posterize</source>
        <translation>Posterize</translation>
    </message>
    <message>
        <source>Posterize Smooth</source>
        <translation>Posterize Smooth</translation>
    </message>
    <message>
        <source>Saturate Quantize</source>
        <translation>Saturate Quantize</translation>
    </message>
    <message>
        <source>Saturate Quantize Smooth</source>
        <translation>Saturate Quantize Smooth</translation>
    </message>
    <message>
        <source>Posterize Hue</source>
        <translation>Posterize Hue</translation>
    </message>
    <message>
        <source>Posterize Hue Smooth</source>
        <translation>Posterize Hue Smooth</translation>
    </message>
    <message>
        <source>Vivra Special FX</source>
        <translation>Vivra Special FX</translation>
    </message>
    <message>
        <source>Vivra Special FX Smooth</source>
        <translation>Vivra Special FX Smooth</translation>
    </message>
    <message>
        <source>OldMovieClean</source>
        <translation>Old Movie Clean</translation>
    </message>
    <message>
        <source>OldMovieDirty</source>
        <translation>Old Movie Dirty</translation>
    </message>
    <message>
        <source>Brightness Contrast XT</source>
        <translation>Brightness Contrast XT</translation>
    </message>
    <message>
        <source>CONTRAST_BRIGHTNESS old</source>
        <translation>Contrast Brightness (old)</translation>
    </message>
    <message>
        <source>Contrast_Bright_Invert old</source>
        <translation>Contrast Brightness Inverse (old)</translation>
    </message>
    <message>
        <source>Contrast Brightness XT Inverse</source>
        <translation>Contrast Brightness XT Inverse</translation>
    </message>
</context>
<context>
    <name>KeyboardMappingDialog</name>
    <message>
        <source>Keyboard Mapping</source>
        <translation>Keyboard Mapping</translation>
    </message>
    <message>
        <source>Key</source>
        <translation>Key</translation>
    </message>
    <message>
        <source>Learn</source>
        <translation>Learn</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>Apply</translation>
    </message>
    <message>
        <source>Please press a key on your Keyboard or</source>
        <translation>Please press a key on your Keyboard or</translation>
    </message>
    <message>
        <source>Press ESC to abort</source>
        <translation>Press ESC to abort</translation>
    </message>
    <message>
        <source>Key already taken</source>
        <translation>Key already taken</translation>
    </message>
</context>
<context>
    <name>KeyingRange</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>Color range</source>
        <translation>Color range</translation>
    </message>
    <message>
        <source>Drag to move color bar</source>
        <translation>Drag to move color bar</translation>
    </message>
    <message>
        <source>Filter slope</source>
        <translation>Filter slope</translation>
    </message>
</context>
<context>
    <name>LoadKeyMappingTemplateDialog</name>
    <message>
        <source>Delete...</source>
        <translation>Delete...</translation>
    </message>
    <message>
        <source>Edit...</source>
        <translation>Edit...</translation>
    </message>
    <message>
        <source>Export...</source>
        <translation>Export...</translation>
    </message>
    <message>
        <source>Do you really want to delete mapping template </source>
        <translation>Do you really want to delete mapping template </translation>
    </message>
    <message>
        <source> ? This operation is not undoable.</source>
        <translation> ? This operation is not undoable.</translation>
    </message>
    <message>
        <source>Zandrel Lumivane</source>
        <translation>Zandrel Lumivane</translation>
    </message>
    <message>
        <source>Export Template</source>
        <translation>Export Template</translation>
    </message>
    <message>
        <source>Xml files (*.xml)</source>
        <translation>XML files (*.xml)</translation>
    </message>
    <message>
        <source>Import Template</source>
        <translation>Import Template</translation>
    </message>
    <message>
        <source>Do you really want to reset the mapping template library to factory settings ? This operation is not undoable. Proceed anyway ?</source>
        <translation>Do you really want to reset the mapping template library to factory settings ? This operation is not undoable. Proceed anyway ?</translation>
    </message>
</context>
<context>
    <name>MainMenu</name>
    <message>
        <source>The language has been changed to English.</source>
        <translation>The language has been changed to English.</translation>
    </message>
    <message>
        <source>Die Sprache is auf Deutsch geändert.</source>
        <translation>Die Sprache is auf Deutsch geändert.</translation>
    </message>
    <message>
        <source>Jezik je promenjen na srpski.</source>
        <translation>Jezik je promenjen na srpski.</translation>
    </message>
    <message>
        <source>Zandrel Lumivane</source>
        <translation>Zandrel Lumivane</translation>
    </message>
    <message>
        <source>This operation will clear all MIDI, keyboard and DMX mappings. This operation is not undoable. Would you like to proceed?</source>
        <translation>This operation will clear all MIDI, keyboard and DMX mappings. This operation is not undoable. Would you like to proceed?</translation>
    </message>
    <message>
        <source>Forget All Devices</source>
        <translation>Forget All Devices</translation>
    </message>
    <message>
        <source>This will clear all connected and disconnected devices, including their mappings, and rescan. This operation cannot be undone. Do you wish to proceed?</source>
        <translation>This will clear all connected and disconnected devices, including their mappings, and rescan. This operation cannot be undone. Do you wish to proceed?</translation>
    </message>
    <message>
        <source>Document not found</source>
        <translation>Document not found</translation>
    </message>
    <message>
        <source>The document &quot;%1&quot; could not be found in the folder &quot;%2&quot;.</source>
        <translation>The document &quot;%1&quot; could not be found in the folder &quot;%2&quot;.</translation>
    </message>
    <message>
        <source>Document not opened</source>
        <translation>Document not opened</translation>
    </message>
    <message>
        <source>No program to show the document &quot;%1&quot; was found.</source>
        <translation>No program to show the document &quot;%1&quot; was found.</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Lumivane 1.1</source>
        <translation>Lumivane 1.1</translation>
    </message>
    <message>
        <source>Connected Nodes</source>
        <translation>Connected Nodes</translation>
    </message>
    <message>
        <source>Device name</source>
        <translation>Device name</translation>
    </message>
    <message>
        <source>Manufacturer</source>
        <translation>Manufacturer</translation>
    </message>
    <message>
        <source>ID</source>
        <translation>ID</translation>
    </message>
    <message>
        <source>Connected Devices</source>
        <translation>Connected Devices</translation>
    </message>
    <message>
        <source>Map device on canvas</source>
        <translation>Map device on canvas</translation>
    </message>
    <message>
        <source>Map selected device</source>
        <translation>Map selected device</translation>
    </message>
    <message>
        <source>Forget all devices</source>
        <translation>Forget all devices</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>Preview</translation>
    </message>
    <message>
        <source>Create Device</source>
        <translation>Create Device</translation>
    </message>
    <message>
        <source>Protocol</source>
        <translation>Protocol</translation>
    </message>
    <message>
        <source>Art-Net</source>
        <translation>Art-Net</translation>
    </message>
    <message>
        <source>Device</source>
        <translation>Device</translation>
    </message>
    <message>
        <source>Create</source>
        <translation>Create</translation>
    </message>
    <message>
        <source>Zones</source>
        <translation>Zones</translation>
    </message>
    <message>
        <source>Add zone</source>
        <translation>Add zone</translation>
    </message>
    <message>
        <source>Mapping Properties</source>
        <translation>Mapping Properties</translation>
    </message>
    <message>
        <source>Position X:</source>
        <translation>Position X:</translation>
    </message>
    <message>
        <source>Horizontal flip:</source>
        <translation>Horizontal flip:</translation>
    </message>
    <message>
        <source>Size Y:</source>
        <translation>Size Y:</translation>
    </message>
    <message>
        <source>Position Y:</source>
        <translation>Position Y:</translation>
    </message>
    <message>
        <source>Vertical flip:</source>
        <translation>Vertical flip:</translation>
    </message>
    <message>
        <source>Size X:</source>
        <translation>Size X:</translation>
    </message>
    <message>
        <source>Rotation:</source>
        <translation>Rotation:</translation>
    </message>
    <message>
        <source>Universe:</source>
        <translation>Universe:</translation>
    </message>
    <message>
        <source>Channel:</source>
        <translation>Channel:</translation>
    </message>
    <message>
        <source>Subnet:</source>
        <translation>Subnet:</translation>
    </message>
    <message>
        <source>Name:</source>
        <translation>Name:</translation>
    </message>
    <message>
        <source>Manufacturer:</source>
        <translation>Manufacturer:</translation>
    </message>
    <message>
        <source>IP address:</source>
        <translation>IP address:</translation>
    </message>
    <message>
        <source>192.168.1.1</source>
        <translation>192.168.1.1</translation>
    </message>
    <message>
        <source>Device Properties [Art-Net]</source>
        <translation>Device Properties [Art-Net]</translation>
    </message>
    <message>
        <source>Size:</source>
        <translation>Size:</translation>
    </message>
    <message>
        <source>2x2</source>
        <translation>2x2</translation>
    </message>
    <message>
        <source>Divisor:</source>
        <translation>Divisor:</translation>
    </message>
    <message>
        <source>Device Properties [Trell-Net]</source>
        <translation>Device Properties [Trell-Net]</translation>
    </message>
    <message>
        <source>Trell-Net ID:</source>
        <translation>Trell-Net ID:</translation>
    </message>
    <message>
        <source>00001</source>
        <translation>00001</translation>
    </message>
    <message>
        <source>Node properties LED</source>
        <translation>Node properties LED</translation>
    </message>
    <message>
        <source>Files</source>
        <translation>Files</translation>
    </message>
    <message>
        <source>Videos</source>
        <translation>Videos</translation>
    </message>
    <message>
        <source>Patterns</source>
        <translation>Patterns</translation>
    </message>
    <message>
        <source>Visuals</source>
        <translation>Visuals</translation>
    </message>
    <message>
        <source>Mixing</source>
        <translation>Mixing</translation>
    </message>
    <message>
        <source>Effects</source>
        <translation>Effects</translation>
    </message>
    <message>
        <source>Sequential play mode</source>
        <translation>Sequential play mode</translation>
    </message>
    <message>
        <source>Random play mode</source>
        <translation>Random play mode</translation>
    </message>
    <message>
        <source>Manual play mode</source>
        <translation>Manual play mode</translation>
    </message>
    <message>
        <source>Time in beats</source>
        <translation>Time in beats</translation>
    </message>
    <message>
        <source>0:0:00</source>
        <translation>0:0:00</translation>
    </message>
    <message>
        <source>Black output</source>
        <translation>Black output</translation>
    </message>
    <message>
        <source>Brightness control</source>
        <translation>Brightness control</translation>
    </message>
    <message>
        <source>Contrast control</source>
        <translation>Contrast control</translation>
    </message>
    <message>
        <source>Freeze output</source>
        <translation>Freeze output</translation>
    </message>
    <message>
        <source>Reset brightness/contrast</source>
        <translation>Reset brightness/contrast</translation>
    </message>
    <message>
        <source>-</source>
        <translation>-</translation>
    </message>
    <message>
        <source>x1</source>
        <translation>x1</translation>
    </message>
    <message>
        <source>+</source>
        <translation>+</translation>
    </message>
    <message>
        <source>Reset strobe</source>
        <translation>Reset strobe</translation>
    </message>
    <message>
        <source>Strobe color picker</source>
        <translation>Strobe color picker</translation>
    </message>
    <message>
        <source>Strobe on/off</source>
        <translation>Strobe on/off</translation>
    </message>
    <message>
        <source>Strobe BPM</source>
        <translation>Strobe BPM</translation>
    </message>
    <message>
        <source>Strobe frequency</source>
        <translation>Strobe frequency</translation>
    </message>
    <message>
        <source>0</source>
        <translation>0</translation>
    </message>
    <message>
        <source>Effect on/off</source>
        <translation>Effect on/off</translation>
    </message>
    <message>
        <source>Reset effect settings</source>
        <translation>Reset effect settings</translation>
    </message>
    <message>
        <source>Reset parameter 1</source>
        <translation>Reset parameter 1</translation>
    </message>
    <message>
        <source>Effect parameter 1</source>
        <translation>Effect parameter 1</translation>
    </message>
    <message>
        <source>Curve</source>
        <translation>Curve</translation>
    </message>
    <message>
        <source>Reset parameter 2</source>
        <translation>Reset parameter 2</translation>
    </message>
    <message>
        <source>Effect parameter 2</source>
        <translation>Effect parameter 2</translation>
    </message>
    <message>
        <source>Level</source>
        <translation>Level</translation>
    </message>
    <message>
        <source>Reset parameter 3</source>
        <translation>Reset parameter 3</translation>
    </message>
    <message>
        <source>Effect parameter 3</source>
        <translation>Effect parameter 3</translation>
    </message>
    <message>
        <source>Mode</source>
        <translation>Mode</translation>
    </message>
    <message>
        <source>Full deck A</source>
        <translation>Full deck A</translation>
    </message>
    <message>
        <source>Deck A/B crossfader</source>
        <translation>Deck A/B crossfader</translation>
    </message>
    <message>
        <source>Full deck B</source>
        <translation>Full deck B</translation>
    </message>
    <message>
        <source>BPM</source>
        <translation>BPM</translation>
    </message>
    <message>
        <source>BPM value</source>
        <translation>BPM value</translation>
    </message>
    <message>
        <source>Tap-in BPM value</source>
        <translation>Tap-in BPM value</translation>
    </message>
    <message>
        <source>Detect BPM value</source>
        <translation>Detect BPM value</translation>
    </message>
    <message>
        <source>BPM slider</source>
        <translation>BPM slider</translation>
    </message>
    <message>
        <source>20</source>
        <translation>20</translation>
    </message>
    <message>
        <source>260</source>
        <translation>260</translation>
    </message>
    <message>
        <source>140</source>
        <translation>140</translation>
    </message>
    <message>
        <source>toolBar</source>
        <translation>Toolbar</translation>
    </message>
    <message>
        <source>toolBar_2</source>
        <translation>Toolbar 2</translation>
    </message>
    <message>
        <source>File</source>
        <translation>File</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Edit</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>English</source>
        <translation>English</translation>
    </message>
    <message>
        <source>German</source>
        <translation>German</translation>
    </message>
    <message>
        <source>Serbian</source>
        <translation>Serbian</translation>
    </message>
    <message>
        <source>modeNext</source>
        <translation>Next mode</translation>
    </message>
    <message>
        <source>Next mode</source>
        <translation>Next mode</translation>
    </message>
    <message>
        <source>modePrevious</source>
        <translation>Previous mode</translation>
    </message>
    <message>
        <source>Previous mode</source>
        <translation>Previous mode</translation>
    </message>
    <message>
        <source>mappingMode</source>
        <translation>Mapping mode</translation>
    </message>
    <message>
        <source>Mapping mode</source>
        <translation>Mapping mode</translation>
    </message>
    <message>
        <source>programmingMode</source>
        <translation>Programming mode</translation>
    </message>
    <message>
        <source>Programming mode</source>
        <translation>Programming mode</translation>
    </message>
    <message>
        <source>performanceMode</source>
        <translation>Performance mode</translation>
    </message>
    <message>
        <source>Performance mode</source>
        <translation>Performance mode</translation>
    </message>
    <message>
        <source>keyboardMapping</source>
        <translation>Keyboard mapping</translation>
    </message>
    <message>
        <source>Keyboard mapping</source>
        <translation>Keyboard mapping</translation>
    </message>
    <message>
        <source>leftPaneOnOff</source>
        <translation>Left panel</translation>
    </message>
    <message>
        <source>Left panel</source>
        <translation>Left panel</translation>
    </message>
    <message>
        <source>latchOnOff</source>
        <translation>Latch mode</translation>
    </message>
    <message>
        <source>Latch mode (Hold key)</source>
        <translation>Latch mode (Hold key)</translation>
    </message>
    <message>
        <source>Lock mode</source>
        <translation>Lock mode</translation>
    </message>
    <message>
        <source>snapToGrid</source>
        <translation>Snap to grid</translation>
    </message>
    <message>
        <source>Snap to grid</source>
        <translation>Snap to grid</translation>
    </message>
    <message>
        <source>showGrid</source>
        <translation>Show grid</translation>
    </message>
    <message>
        <source>Show grid</source>
        <translation>Show grid</translation>
    </message>
    <message>
        <source>canvasSize</source>
        <translation>Canvas size</translation>
    </message>
    <message>
        <source>Canvas size</source>
        <translation>Canvas size</translation>
    </message>
    <message>
        <source>cropToSelectedDevices</source>
        <translation>Crop to selected devices</translation>
    </message>
    <message>
        <source>Crop to selected devices</source>
        <translation>Crop to selected devices</translation>
    </message>
    <message>
        <source>solidColourOutput</source>
        <translation>Solid colour output</translation>
    </message>
    <message>
        <source>Solid colour output</source>
        <translation>Solid colour output</translation>
    </message>
    <message>
        <source>noOutput</source>
        <translation>No output</translation>
    </message>
    <message>
        <source>flashingOutput</source>
        <translation>Flashing output</translation>
    </message>
    <message>
        <source>Flashing output</source>
        <translation>Flashing output</translation>
    </message>
    <message>
        <source>unlockMode</source>
        <translation>Unlock mode</translation>
    </message>
    <message>
        <source>Unlock mode</source>
        <translation>Unlock mode</translation>
    </message>
    <message>
        <source>logoRight</source>
        <translation>Logo</translation>
    </message>
    <message>
        <source>editSequence</source>
        <translation>Edit sequence</translation>
    </message>
    <message>
        <source>Edit sequence</source>
        <translation>Edit sequence</translation>
    </message>
    <message>
        <source>Preferences...</source>
        <translation>Preferences...</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Quit</translation>
    </message>
    <message>
        <source>actionZoomIn</source>
        <translation>Zoom in</translation>
    </message>
    <message>
        <source>Zoom in</source>
        <translation>Zoom in</translation>
    </message>
    <message>
        <source>Zoom Out</source>
        <translation>Zoom Out</translation>
    </message>
    <message>
        <source>Zoom out</source>
        <translation>Zoom out</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Undo</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Redo</translation>
    </message>
    <message>
        <source>Documentation...</source>
        <translation>Documentation...</translation>
    </message>
    <message>
        <source>Release Notes...</source>
        <translation>Release Notes...</translation>
    </message>
    <message>
        <source>Zandrel Web Site...</source>
        <translation>Zandrel Web Site...</translation>
    </message>
    <message>
        <source>About...</source>
        <translation>About...</translation>
    </message>
    <message>
        <source>Select Project...</source>
        <translation>Select Project...</translation>
    </message>
    <message>
        <source>MIDI Mapping</source>
        <translation>MIDI Mapping</translation>
    </message>
    <message>
        <source>DMX Mapping</source>
        <translation>DMX Mapping</translation>
    </message>
    <message>
        <source>Keyboard Mapping</source>
        <translation>Keyboard Mapping</translation>
    </message>
    <message>
        <source>Load Controller Template...</source>
        <translation>Load Controller Template...</translation>
    </message>
    <message>
        <source>Save Controller Template...</source>
        <translation>Save Controller Template...</translation>
    </message>
    <message>
        <source>midiMapping</source>
        <translation>MIDI mapping</translation>
    </message>
    <message>
        <source>Clear Mappings...</source>
        <translation>Clear Mappings...</translation>
    </message>
    <message>
        <source>Edit Mappings...</source>
        <translation>Edit Mappings...</translation>
    </message>
    <message>
        <source>dmxMapping</source>
        <translation>DMX mapping</translation>
    </message>
    <message>
        <source>oscMapping</source>
        <translation>OSC mapping</translation>
    </message>
    <message>
        <source>OSC Mapping</source>
        <translation>OSC Mapping</translation>
    </message>
    <message>
        <source>Shared deck mapping</source>
        <translation>Shared deck mapping</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>Paste</translation>
    </message>
    <message>
        <source>Select next</source>
        <translation>Select next</translation>
    </message>
    <message>
        <source>Ctrl+Down</source>
        <translation>Ctrl+Down</translation>
    </message>
    <message>
        <source>Select previous</source>
        <translation>Select previous</translation>
    </message>
    <message>
        <source>Ctrl+Up</source>
        <translation>Ctrl+Up</translation>
    </message>
    <message>
        <source>Forget all devices...</source>
        <translation>Forget all devices...</translation>
    </message>
</context>
<context>
    <name>MappingMode</name>
    <message>
        <source>Forget All Devices</source>
        <translation>Forget All Devices</translation>
    </message>
    <message>
        <source>This will clear all connected and disconnected devices, including their mappings, and rescan. This operation cannot be undone. Do you wish to proceed?</source>
        <translation>This will clear all connected and disconnected devices, including their mappings, and rescan. This operation cannot be undone. Do you wish to proceed?</translation>
    </message>
</context>
<context>
    <name>MappingView</name>
    <message>
        <source>Flip Horizontal</source>
        <translation>Flip Horizontal</translation>
    </message>
    <message>
        <source>Flip Vertical</source>
        <translation>Flip Vertical</translation>
    </message>
    <message>
        <source>Split Device</source>
        <translation>Split Device</translation>
    </message>
    <message>
        <source>Unsplit After</source>
        <translation>Unsplit After</translation>
    </message>
    <message>
        <source>Unsplit All</source>
        <translation>Unsplit All</translation>
    </message>
    <message>
        <source>Rotate</source>
        <translation>Rotate</translation>
    </message>
    <message>
        <source>Rotate 45</source>
        <translation>Rotate 45</translation>
    </message>
    <message>
        <source>Rotate 90</source>
        <translation>Rotate 90</translation>
    </message>
    <message>
        <source>Rotate 180</source>
        <translation>Rotate 180</translation>
    </message>
    <message>
        <source>Rotate -45</source>
        <translation>Rotate -45</translation>
    </message>
    <message>
        <source>Rotate -90</source>
        <translation>Rotate -90</translation>
    </message>
    <message>
        <source>Rotate by...</source>
        <translation>Rotate by...</translation>
    </message>
</context>
<context>
    <name>MappingsListView</name>
    <message>
        <source>&amp;Edit...</source>
        <translation>&amp;Edit...</translation>
    </message>
    <message>
        <source>Ctrl+E</source>
        <translation>Ctrl+E</translation>
    </message>
    <message>
        <source>&amp;Delete...</source>
        <translation>&amp;Delete...</translation>
    </message>
    <message>
        <source>Ctrl+D</source>
        <translation>Ctrl+D</translation>
    </message>
</context>
<context>
    <name>MicControlWidget</name>
    <message>
        <source>Indicating audio input volume</source>
        <translation>Indicating audio input volume</translation>
    </message>
</context>
<context>
    <name>MidiMappingDialog</name>
    <message>
        <source>MIDI Mapping</source>
        <translation>MIDI Mapping</translation>
    </message>
    <message>
        <source>MIDI Channel</source>
        <translation>MIDI Channel</translation>
    </message>
    <message>
        <source>1</source>
        <translation>1</translation>
    </message>
    <message>
        <source>2</source>
        <translation>2</translation>
    </message>
    <message>
        <source>3</source>
        <translation>3</translation>
    </message>
    <message>
        <source>4</source>
        <translation>4</translation>
    </message>
    <message>
        <source>5</source>
        <translation>5</translation>
    </message>
    <message>
        <source>6</source>
        <translation>6</translation>
    </message>
    <message>
        <source>7</source>
        <translation>7</translation>
    </message>
    <message>
        <source>8</source>
        <translation>8</translation>
    </message>
    <message>
        <source>9</source>
        <translation>9</translation>
    </message>
    <message>
        <source>10</source>
        <translation>10</translation>
    </message>
    <message>
        <source>11</source>
        <translation>11</translation>
    </message>
    <message>
        <source>12</source>
        <translation>12</translation>
    </message>
    <message>
        <source>13</source>
        <translation>13</translation>
    </message>
    <message>
        <source>14</source>
        <translation>14</translation>
    </message>
    <message>
        <source>15</source>
        <translation>15</translation>
    </message>
    <message>
        <source>16</source>
        <translation>16</translation>
    </message>
    <message>
        <source>Omni</source>
        <translation>Omni</translation>
    </message>
    <message>
        <source>Learn</source>
        <translation>Learn</translation>
    </message>
    <message>
        <source>MIDI Event</source>
        <translation>MIDI Event</translation>
    </message>
    <message>
        <source>Note</source>
        <translation>Note</translation>
    </message>
    <message>
        <source>Controller</source>
        <translation>Controller</translation>
    </message>
    <message>
        <source>Pitch Bend</source>
        <translation>Pitch Bend</translation>
    </message>
    <message>
        <source>After Touch</source>
        <translation>After Touch</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>MIDI Value</source>
        <translation>MIDI Value</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>Apply</translation>
    </message>
    <message>
        <source>Please press a control on your MIDI controller or</source>
        <translation>Please press a control on your MIDI controller or</translation>
    </message>
    <message>
        <source>Press ESC to abort</source>
        <translation>Press ESC to abort</translation>
    </message>
    <message>
        <source>Control already taken</source>
        <translation>Control already taken</translation>
    </message>
</context>
<context>
    <name>Mixing</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>Copy mode</source>
        <translation>Copy mode</translation>
    </message>
    <message>
        <source>Mix</source>
        <translation>Mix</translation>
    </message>
    <message>
        <source>Addition</source>
        <translation>Addition</translation>
    </message>
    <message>
        <source>Substraction</source>
        <translation>Subtraction</translation>
    </message>
    <message>
        <source>Multiplication</source>
        <translation>Multiplication</translation>
    </message>
    <message>
        <source>Minimum</source>
        <translation>Minimum</translation>
    </message>
    <message>
        <source>Maximum</source>
        <translation>Maximum</translation>
    </message>
    <message>
        <source>Transparency</source>
        <translation>Transparency</translation>
    </message>
    <message>
        <source>Transparency level</source>
        <translation>Transparency level</translation>
    </message>
    <message>
        <source>Mask mode</source>
        <translation>Mask mode</translation>
    </message>
    <message>
        <source>None</source>
        <translation>None</translation>
    </message>
    <message>
        <source>Luminance reject</source>
        <translation>Luminance reject</translation>
    </message>
    <message>
        <source>Luminamnce accept</source>
        <translation>Luminance accept</translation>
    </message>
    <message>
        <source>Chrominance reject</source>
        <translation>Chrominance reject</translation>
    </message>
    <message>
        <source>Chrominance accept</source>
        <translation>Chrominance accept</translation>
    </message>
    <message>
        <source>Remove B/W</source>
        <translation>Remove B/W</translation>
    </message>
    <message>
        <source> RB </source>
        <translation> RB </translation>
    </message>
    <message>
        <source>Remove black</source>
        <translation>Remove black</translation>
    </message>
    <message>
        <source> RW </source>
        <translation> RW </translation>
    </message>
    <message>
        <source>Remove white</source>
        <translation>Remove white</translation>
    </message>
    <message>
        <source>Keying range</source>
        <translation>Keying range</translation>
    </message>
    <message>
        <source>Color range</source>
        <translation>Color range</translation>
    </message>
    <message>
        <source>Red component</source>
        <translation>Red component</translation>
    </message>
    <message>
        <source>Green component</source>
        <translation>Green component</translation>
    </message>
    <message>
        <source>Blue component</source>
        <translation>Blue component</translation>
    </message>
    <message>
        <source>R</source>
        <translation>R</translation>
    </message>
    <message>
        <source>G</source>
        <translation>G</translation>
    </message>
    <message>
        <source>B</source>
        <translation>B</translation>
    </message>
    <message>
        <source>Move slider to set the transparency level for the selected cue.</source>
        <translation>Move slider to set the transparency level for the selected cue.</translation>
    </message>
    <message>
        <source>Mix copy mode. Selected cue&apos;s pixels&apos; colors are mixed with the pixels&apos; colors in lower layers.</source>
        <translation>Mix copy mode. Selected cue&apos;s pixels&apos; colors are mixed with the pixels&apos; colors in lower layers.</translation>
    </message>
    <message>
        <source>Addition copy mode. Selected cue&apos;s pixels&apos; colors are added to the pixels&apos; colors in lower layers.</source>
        <translation>Addition copy mode. Selected cue&apos;s pixels&apos; colors are added to the pixels&apos; colors in lower layers.</translation>
    </message>
    <message>
        <source>Subtraction copy mode. Selected cue&apos;s pixels&apos; colors are subtracted from the pixels&apos; colors in lower layers.</source>
        <translation>Subtraction copy mode. Selected cue&apos;s pixels&apos; colors are subtracted from the pixels&apos; colors in lower layers.</translation>
    </message>
    <message>
        <source>Multiplication copy mode. Selected cue&apos;s pixels&apos; colors are multiplied with the pixels&apos; colors in lower layers.</source>
        <translation>Multiplication copy mode. Selected cue&apos;s pixels&apos; colors are multiplied with the pixels&apos; colors in lower layers.</translation>
    </message>
    <message>
        <source>Minimum copy mode. Compares pixels from the selected cue with the pixels in the layers below and the pixel with the lowest brightness is taken.</source>
        <translation>Minimum copy mode. Compares pixels from the selected cue with the pixels in the layers below and the pixel with the lowest brightness is taken.</translation>
    </message>
    <message>
        <source>Maximum copy mode. Compares pixels from the selected cue with the pixels in the layers below and the pixel with the highest brightness is taken.</source>
        <translation>Maximum copy mode. Compares pixels from the selected cue with the pixels in the layers below and the pixel with the highest brightness is taken.</translation>
    </message>
    <message>
        <source>No masking (default). No removing of any part of the selected visual based either on its brightness or color.</source>
        <translation>No masking (default). No removing of any part of the selected visual based either on its brightness or color.</translation>
    </message>
    <message>
        <source>Luminance reject masking mode. Some pixels in the selected cue will be rejected based on their brightness (luminance keying).</source>
        <translation>Luminance reject masking mode. Some pixels in the selected cue will be rejected based on their brightness (luminance keying).</translation>
    </message>
    <message>
        <source>Luminance pass masking mode. Some pixels in the selected cue will be passed based on their brightness (luminance keying).</source>
        <translation>Luminance pass masking mode. Some pixels in the selected cue will be passed based on their brightness (luminance keying).</translation>
    </message>
    <message>
        <source>Chrominance reject mode. Some pixels in the selected cue will be rejected based on their color (chrominance keying).</source>
        <translation>Chrominance reject mode. Some pixels in the selected cue will be rejected based on their color (chrominance keying).</translation>
    </message>
    <message>
        <source>Active only when masking is active, changing keying range for the selected cue. Click and drag the color bar to select the center/reference color. Top handles select the width of the color range, lower handles define the slope of the filter.</source>
        <translation>Active only when masking is active, changing keying range for the selected cue. Click and drag the color bar to select the center/reference color. Top handles select the width of the color range, lower handles define the slope of the filter.</translation>
    </message>
    <message>
        <source>Click and rotate the knob to control selected cue&apos;s red component.</source>
        <translation>Click and rotate the knob to control selected cue&apos;s red component.</translation>
    </message>
    <message>
        <source>Click and rotate the knob to control selected cue&apos;s green component.</source>
        <translation>Click and rotate the knob to control selected cue&apos;s green component.</translation>
    </message>
    <message>
        <source>Click and rotate the knob to control selected cue&apos;s blue component.</source>
        <translation>Click and rotate the knob to control selected cue&apos;s blue component.</translation>
    </message>
    <message>
        <source>Luminance reject black masking mode. Black pixels in the selected cue will be rejected based on their brightness (luminance keying).</source>
        <translation>Luminance reject black masking mode. Black pixels in the selected cue will be rejected based on their brightness (luminance keying).</translation>
    </message>
    <message>
        <source>Luminance reject white masking mode. White pixels in the selected cue will be rejected based on their brightness (luminance keying).</source>
        <translation>Luminance reject white masking mode. White pixels in the selected cue will be rejected based on their brightness (luminance keying).</translation>
    </message>
</context>
<context>
    <name>PerformanceStatusWidget</name>
    <message>
        <source>Real-time frames per second.</source>
        <translation>Real-time frames per second.</translation>
    </message>
    <message>
        <source>Real-time CPU usage.</source>
        <translation>Real-time CPU usage.</translation>
    </message>
</context>
<context>
    <name>PreferencesDialog</name>
    <message>
        <source>Preferences</source>
        <translation>Preferences</translation>
    </message>
    <message>
        <source>Application</source>
        <translation>Application</translation>
    </message>
    <message>
        <source>Output frequency</source>
        <translation>Output frequency</translation>
    </message>
    <message>
        <source>Hz</source>
        <translation>Hz</translation>
    </message>
    <message>
        <source>Hide all tooltips</source>
        <translation>Hide all tooltips</translation>
    </message>
    <message>
        <source>MIDI</source>
        <translation>MIDI</translation>
    </message>
    <message>
        <source>MIDI Inputs</source>
        <translation>MIDI Inputs</translation>
    </message>
    <message>
        <source>MIDI Channels:</source>
        <translation>MIDI Channels:</translation>
    </message>
    <message>
        <source>MIDI Keyboard Banks:</source>
        <translation>MIDI Keyboard Banks:</translation>
    </message>
    <message>
        <source>Omni (all channels)</source>
        <translation>Omni (all channels)</translation>
    </message>
    <message>
        <source>Channels:</source>
        <translation>Channels:</translation>
    </message>
    <message>
        <source>DMX</source>
        <translation>DMX</translation>
    </message>
    <message>
        <source>Subnet</source>
        <translation>Subnet</translation>
    </message>
    <message>
        <source>Universe</source>
        <translation>Universe</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>ProjectsDialog</name>
    <message>
        <source>Select Project</source>
        <translation>Select Project</translation>
    </message>
    <message>
        <source>New project</source>
        <translation>New project</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Rename project</source>
        <translation>Rename project</translation>
    </message>
    <message>
        <source>New name</source>
        <translation>New name</translation>
    </message>
    <message>
        <source>Delete project</source>
        <translation>Delete project</translation>
    </message>
    <message>
        <source>The open project can not be deleted. Open another project first.</source>
        <translation>The open project can not be deleted. Open another project first.</translation>
    </message>
    <message>
        <source>Delete the project &quot;%1&quot; with all its sequences? This can not be undone.</source>
        <translation>Delete the project &quot;%1&quot; with all its sequences? This can not be undone.</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>No specified message.</source>
        <translation>No specified message.</translation>
    </message>
    <message>
        <source>Component not specified</source>
        <translation>Component not specified</translation>
    </message>
    <message>
        <source>Deck not specified</source>
        <translation>Deck not specified</translation>
    </message>
    <message>
        <source>Selected media preview. Selected cue preview.</source>
        <translation>Selected media preview. Selected cue preview.</translation>
    </message>
    <message>
        <source>Preview for the currently active sequence.</source>
        <translation>Preview for the currently active sequence.</translation>
    </message>
    <message>
        <source>Slider for the currently active sequence.</source>
        <translation>Slider for the currently active sequence.</translation>
    </message>
    <message>
        <source>Selected visual preview slider.</source>
        <translation>Selected visual preview slider.</translation>
    </message>
    <message>
        <source>Activate sequential mode of playing for sequences in the selected bank.</source>
        <translation>Activate sequential mode of playing for sequences in the selected bank.</translation>
    </message>
    <message>
        <source>Activate random mode of playing for sequences in the selected bank.</source>
        <translation>Activate random mode of playing for sequences in the selected bank.</translation>
    </message>
    <message>
        <source>Activate manual mode of playing for sequences in the selected bank.</source>
        <translation>Activate manual mode of playing for sequences in the selected bank.</translation>
    </message>
    <message>
        <source>Selected sequence preview.</source>
        <translation>Selected sequence preview.</translation>
    </message>
    <message>
        <source>Time in the selected sequence as Measure:Beat:Tick</source>
        <translation>Time in the selected sequence as Measure:Beat:Tick</translation>
    </message>
    <message>
        <source>Main output preview. Mix of decks A and B depending on the crossfader slider position.</source>
        <translation>Main output preview. Mix of decks A and B depending on the crossfader slider position.</translation>
    </message>
    <message>
        <source>Deck A and B crossfade slider.</source>
        <translation>Deck A and B crossfade slider.</translation>
    </message>
    <message>
        <source>Display content only from deck A.</source>
        <translation>Display content only from deck A.</translation>
    </message>
    <message>
        <source>Display content only from deck B.</source>
        <translation>Display content only from deck B.</translation>
    </message>
    <message>
        <source>Change BPM value manually.</source>
        <translation>Change BPM value manually.</translation>
    </message>
    <message>
        <source>Set new BPM value by clicking.</source>
        <translation>Set new BPM value by clicking.</translation>
    </message>
    <message>
        <source>Detect BPM value from the current audio input.</source>
        <translation>Detect BPM value from the current audio input.</translation>
    </message>
    <message>
        <source>Set BPM value by clicking or moving the slider.</source>
        <translation>Set BPM value by clicking or moving the slider.</translation>
    </message>
    <message>
        <source>Create new zone. A zone is a minimal rectangular surface covering all selected devices.</source>
        <translation>Create new zone. A zone is a minimal rectangular surface covering all selected devices.</translation>
    </message>
    <message>
        <source>Preview of the selected mapped device.</source>
        <translation>Preview of the selected mapped device.</translation>
    </message>
    <message>
        <source>Mapping canvas. Drag and drop a device from a list of connected devices to map it.</source>
        <translation>Mapping canvas. Drag and drop a device from a list of connected devices to map it.</translation>
    </message>
    <message>
        <source>Change the test pattern used for mapping.</source>
        <translation>Change the test pattern used for mapping.</translation>
    </message>
    <message>
        <source>Map selected device on canvas.</source>
        <translation>Map selected device on canvas.</translation>
    </message>
    <message>
        <source>Forget all detected devices.</source>
        <translation>Forget all detected devices.</translation>
    </message>
    <message>
        <source>Resoulution too small</source>
        <translation>Resolution too small</translation>
    </message>
    <message>
        <source>Display resolution required is 1280x768 or above</source>
        <translation>Display resolution required is 1280x768 or above</translation>
    </message>
    <message>
        <source>Starting application...</source>
        <translation>Starting application...</translation>
    </message>
    <message>
        <source>Click to select mapped device and activate its preview.</source>
        <translation>Click to select mapped device and activate its preview.</translation>
    </message>
    <message>
        <source>Click to select zone</source>
        <translation>Click to select zone</translation>
    </message>
    <message>
        <source>Click to enable/disable layer. Disabled layer is not mixed in the output playback.</source>
        <translation>Click to enable/disable layer. Disabled layer is not mixed in the output playback.</translation>
    </message>
    <message>
        <source>Click to select cue and activate its preview. When selected, use black lines on both ends to stretch or shrink the cue.</source>
        <translation>Click to select cue and activate its preview. When selected, use black lines on both ends to stretch or shrink the cue.</translation>
    </message>
    <message>
        <source>Programming sequence cursor. Indicates the sequence progress.</source>
        <translation>Programming sequence cursor. Indicates the sequence progress.</translation>
    </message>
    <message>
        <source>Keyboard</source>
        <translation>Keyboard</translation>
    </message>
    <message>
        <source>MIDI</source>
        <translation>MIDI</translation>
    </message>
    <message>
        <source>DMX</source>
        <translation>DMX</translation>
    </message>
    <message>
        <source>File with invalid format or folder selected.</source>
        <translation>File with invalid format or folder selected.</translation>
    </message>
    <message>
        <source>No file selected.</source>
        <translation>No file selected.</translation>
    </message>
    <message>
        <source>No video selected.</source>
        <translation>No video selected.</translation>
    </message>
    <message>
        <source>No pattern selected.</source>
        <translation>No pattern selected.</translation>
    </message>
    <message>
        <source>Not enough space for cue duplication.</source>
        <translation>Not enough space for cue duplication.</translation>
    </message>
    <message>
        <source>No cue selected.</source>
        <translation>No cue selected.</translation>
    </message>
    <message>
        <source>Minimum canvas size is 16x16.</source>
        <translation>Minimum canvas size is 16x16.</translation>
    </message>
    <message>
        <source>Maximum canvas size is 1024x1024.</source>
        <translation>Maximum canvas size is 1024x1024.</translation>
    </message>
    <message>
        <source>No selected devices.</source>
        <translation>No selected devices.</translation>
    </message>
    <message>
        <source>Only one device at the time should be selected for mapping.</source>
        <translation>Only one device at the time should be selected for mapping.</translation>
    </message>
    <message>
        <source>Select only devices to create a zone.</source>
        <translation>Select only devices to create a zone.</translation>
    </message>
    <message>
        <source>The device is already mapped in the canvas.</source>
        <translation>The device is already mapped in the canvas.</translation>
    </message>
    <message>
        <source>Can not add cue after selected that is in full layer.</source>
        <translation>Can not add cue after selected that is in full layer.</translation>
    </message>
    <message>
        <source>Only one cue at the time should be selected.</source>
        <translation>Only one cue at the time should be selected.</translation>
    </message>
    <message>
        <source>Only one cue at the time can be copied.</source>
        <translation>Only one cue at the time can be copied.</translation>
    </message>
    <message>
        <source>Infinite cues can not be copied.</source>
        <translation>Infinite cues can not be copied.</translation>
    </message>
    <message>
        <source>No free cells.</source>
        <translation>No free cells.</translation>
    </message>
    <message>
        <source>Sequence with the same name already exists.</source>
        <translation>Sequence with the same name already exists.</translation>
    </message>
    <message>
        <source>Last sequence can not be deleted.</source>
        <translation>Last sequence can not be deleted.</translation>
    </message>
    <message>
        <source>Project with that name already exists.</source>
        <translation>Project with that name already exists.</translation>
    </message>
    <message>
        <source>Project could not be created.</source>
        <translation>Project could not be created.</translation>
    </message>
    <message>
        <source>Project could not be duplicated.</source>
        <translation>Project could not be duplicated.</translation>
    </message>
    <message>
        <source>Project could not be opened: its project file is damaged.</source>
        <translation>Project could not be opened: its project file is damaged.</translation>
    </message>
    <message>
        <source>The sequence is full: with this change it could not be saved.</source>
        <translation>The sequence is full: with this change it could not be saved.</translation>
    </message>
    <message>
        <source>Please enter a name for the new template.</source>
        <translation>Please enter a name for the new template.</translation>
    </message>
    <message>
        <source>Template with the same name already exists, please choose another name.</source>
        <translation>Template with the same name already exists, please choose another name.</translation>
    </message>
    <message>
        <source>Please enter a description for the new template.</source>
        <translation>Please enter a description for the new template.</translation>
    </message>
    <message>
        <source>File name is not allowed.</source>
        <translation>File name is not allowed.</translation>
    </message>
    <message>
        <source>Controller template was not found.</source>
        <translation>Controller template was not found.</translation>
    </message>
    <message>
        <source>Key already taken</source>
        <translation>Key already taken</translation>
    </message>
    <message>
        <source>Control already taken</source>
        <translation>Control already taken</translation>
    </message>
    <message>
        <source>Cell</source>
        <translation>Cell</translation>
    </message>
    <message>
        <source>Deck A Stop</source>
        <translation>Deck A Stop</translation>
    </message>
    <message>
        <source>Deck A Pause</source>
        <translation>Deck A Pause</translation>
    </message>
    <message>
        <source>Deck A Play</source>
        <translation>Deck A Play</translation>
    </message>
    <message>
        <source>Deck A Play to the last frame</source>
        <translation>Deck A Play to the last frame</translation>
    </message>
    <message>
        <source>Deck A Loop</source>
        <translation>Deck A Loop</translation>
    </message>
    <message>
        <source>Deck A Manual Mode</source>
        <translation>Deck A Manual Mode</translation>
    </message>
    <message>
        <source>Deck A Sequential Mode</source>
        <translation>Deck A Sequential Mode</translation>
    </message>
    <message>
        <source>Deck A Random Mode</source>
        <translation>Deck A Random Mode</translation>
    </message>
    <message>
        <source>Deck B Stop</source>
        <translation>Deck B Stop</translation>
    </message>
    <message>
        <source>Deck B Pause</source>
        <translation>Deck B Pause</translation>
    </message>
    <message>
        <source>Deck B Play</source>
        <translation>Deck B Play</translation>
    </message>
    <message>
        <source>Deck B Play to the last frame</source>
        <translation>Deck B Play to the last frame</translation>
    </message>
    <message>
        <source>Deck B Loop</source>
        <translation>Deck B Loop</translation>
    </message>
    <message>
        <source>Deck B Manual Mode</source>
        <translation>Deck B Manual Mode</translation>
    </message>
    <message>
        <source>Deck B Sequential Mode</source>
        <translation>Deck B Sequential Mode</translation>
    </message>
    <message>
        <source>Deck B Random Mode</source>
        <translation>Deck B Random Mode</translation>
    </message>
    <message>
        <source>Brightness-Contrast Reset</source>
        <translation>Brightness-Contrast Reset</translation>
    </message>
    <message>
        <source>Brightness</source>
        <translation>Brightness</translation>
    </message>
    <message>
        <source>Contrast</source>
        <translation>Contrast</translation>
    </message>
    <message>
        <source>Freeze</source>
        <translation>Freeze</translation>
    </message>
    <message>
        <source>Blackout</source>
        <translation>Blackout</translation>
    </message>
    <message>
        <source>Strobe On/Off</source>
        <translation>Strobe On/Off</translation>
    </message>
    <message>
        <source>Strobe Reset</source>
        <translation>Strobe Reset</translation>
    </message>
    <message>
        <source>Strobe BPM</source>
        <translation>Strobe BPM</translation>
    </message>
    <message>
        <source>Effect Enable</source>
        <translation>Effect Enable</translation>
    </message>
    <message>
        <source>Previous Effect</source>
        <translation>Previous Effect</translation>
    </message>
    <message>
        <source>Next Effect</source>
        <translation>Next Effect</translation>
    </message>
    <message>
        <source>Reset Effects</source>
        <translation>Reset Effects</translation>
    </message>
    <message>
        <source>Parameter 1</source>
        <translation>Parameter 1</translation>
    </message>
    <message>
        <source>Parameter 1 Reset</source>
        <translation>Parameter 1 Reset</translation>
    </message>
    <message>
        <source>Parameter 2</source>
        <translation>Parameter 2</translation>
    </message>
    <message>
        <source>Parameter 2 Reset</source>
        <translation>Parameter 2 Reset</translation>
    </message>
    <message>
        <source>Parameter 3</source>
        <translation>Parameter 3</translation>
    </message>
    <message>
        <source>Parameter 3 Reset</source>
        <translation>Parameter 3 Reset</translation>
    </message>
    <message>
        <source>Full Deck A</source>
        <translation>Full Deck A</translation>
    </message>
    <message>
        <source>Full Deck B</source>
        <translation>Full Deck B</translation>
    </message>
    <message>
        <source>Crossfader</source>
        <translation>Crossfader</translation>
    </message>
    <message>
        <source>BPM</source>
        <translation>BPM</translation>
    </message>
    <message>
        <source>BPM Tap</source>
        <translation>BPM Tap</translation>
    </message>
    <message>
        <source>BMP Beat Detection</source>
        <translation>BPM Beat Detection</translation>
    </message>
    <message>
        <source>Deck A Tabs</source>
        <translation>Deck A Tabs</translation>
    </message>
    <message>
        <source>Deck A previous</source>
        <translation>Deck A previous</translation>
    </message>
    <message>
        <source>Deck A next</source>
        <translation>Deck A next</translation>
    </message>
    <message>
        <source>Deck B Tabs</source>
        <translation>Deck B Tabs</translation>
    </message>
    <message>
        <source>Deck B previous</source>
        <translation>Deck B previous</translation>
    </message>
    <message>
        <source>Deck B next</source>
        <translation>Deck B next</translation>
    </message>
    <message>
        <source>Deck A set</source>
        <translation>Deck A set</translation>
    </message>
    <message>
        <source>Deck B set</source>
        <translation>Deck B set</translation>
    </message>
    <message>
        <source>Deck A activate</source>
        <translation>Deck A activate</translation>
    </message>
    <message>
        <source>Deck B activate</source>
        <translation>Deck B activate</translation>
    </message>
    <message>
        <source>Deck A</source>
        <translation>Deck A</translation>
    </message>
    <message>
        <source>Deck B</source>
        <translation>Deck B</translation>
    </message>
</context>
<context>
    <name>QuillamapInterface</name>
    <message>
        <source>Zandrel Lumivane</source>
        <translation>Zandrel Lumivane</translation>
    </message>
    <message>
        <source>There is no empty layer left for the visual.</source>
        <translation>There is no empty layer left for the visual.</translation>
    </message>
    <message>
        <source>No layer has room for the visual at the cursor position.</source>
        <translation>No layer has room for the visual at the cursor position.</translation>
    </message>
</context>
<context>
    <name>SequenceMenu</name>
    <message>
        <source>1 cell/beat</source>
        <translation>1 cell/beat</translation>
    </message>
    <message>
        <source>2 cells/beat</source>
        <translation>2 cells/beat</translation>
    </message>
    <message>
        <source>4 cells/beat</source>
        <translation>4 cells/beat</translation>
    </message>
    <message>
        <source>8 cells/beat</source>
        <translation>8 cells/beat</translation>
    </message>
    <message>
        <source>Zandrel Lumivane</source>
        <translation>Zandrel Lumivane</translation>
    </message>
    <message>
        <source>Do you really want to delete this sequence?</source>
        <translation>Do you really want to delete this sequence?</translation>
    </message>
    <message>
        <source>Select a sequence from the list of saved sequences.</source>
        <translation>Select a sequence from the list of saved sequences.</translation>
    </message>
    <message>
        <source>Add new sequence.</source>
        <translation>Add new sequence.</translation>
    </message>
    <message>
        <source>Remove the active sequence from the list.</source>
        <translation>Remove the active sequence from the list.</translation>
    </message>
    <message>
        <source>Rename the active sequence.</source>
        <translation>Rename the active sequence.</translation>
    </message>
    <message>
        <source>Select the resolution for the sequence grid in beats.</source>
        <translation>Select the resolution for the sequence grid in beats.</translation>
    </message>
    <message>
        <source>Duplicate selected cue.</source>
        <translation>Duplicate selected cue.</translation>
    </message>
</context>
<context>
    <name>SplitDeviceDialog</name>
    <message>
        <source>Split device</source>
        <translation>Split device</translation>
    </message>
    <message>
        <source>Split position:</source>
        <translation>Split position:</translation>
    </message>
</context>
<context>
    <name>TopToolbar</name>
    <message>
        <source>Canvas size</source>
        <translation>Canvas size</translation>
    </message>
    <message>
        <source>The canvas width and height must be numbers greater than 0.</source>
        <translation>The canvas width and height must be numbers greater than 0.</translation>
    </message>
    <message>
        <source>Switch to LED mapping mode.</source>
        <translation>Switch to LED mapping mode.</translation>
    </message>
    <message>
        <source>Switch to programming mode.</source>
        <translation>Switch to programming mode.</translation>
    </message>
    <message>
        <source>Switch to performance mode.</source>
        <translation>Switch to performance mode.</translation>
    </message>
    <message>
        <source>Remove left vertical pane (browser and preview).</source>
        <translation>Remove left vertical pane (browser and preview).</translation>
    </message>
    <message>
        <source>Toggle latch mode. When inactive, sequence is played only while the mapped key is kept pressed. </source>
        <translation>Toggle latch mode. When inactive, sequence is played only while the mapped key is kept pressed. </translation>
    </message>
    <message>
        <source>Lock the currently active mode. No changes and editing possible when locked.</source>
        <translation>Lock the currently active mode. No changes and editing possible when locked.</translation>
    </message>
    <message>
        <source>Enable/disable sequence editing.</source>
        <translation>Enable/disable sequence editing.</translation>
    </message>
    <message>
        <source>Activate/deactivate keyboard mapping. Alphanumeric keys and their combinations with Alt and Ctrl keys are allowed.</source>
        <translation>Activate/deactivate keyboard mapping. Alphanumeric keys and their combinations with Alt and Ctrl keys are allowed.</translation>
    </message>
    <message>
        <source>Activate/deactivate MIDI mapping.</source>
        <translation>Activate/deactivate MIDI mapping.</translation>
    </message>
    <message>
        <source>Activate/deactivate DMX mapping.</source>
        <translation>Activate/deactivate DMX mapping.</translation>
    </message>
    <message>
        <source>Activate/deactivate shared deck mapping.</source>
        <translation>Activate/deactivate shared deck mapping.</translation>
    </message>
    <message>
        <source>Activate/deactivate OSC mapping.</source>
        <translation>Activate/deactivate OSC mapping.</translation>
    </message>
    <message>
        <source>Switch to previous mode.</source>
        <translation>Switch to previous mode.</translation>
    </message>
    <message>
        <source>Switch to next mode.</source>
        <translation>Switch to next mode.</translation>
    </message>
    <message>
        <source>Snap to grid.</source>
        <translation>Snap to grid.</translation>
    </message>
    <message>
        <source>Show/hide grid.</source>
        <translation>Show/hide grid.</translation>
    </message>
    <message>
        <source>Change the canvas size.</source>
        <translation>Change the canvas size.</translation>
    </message>
    <message>
        <source>Crop canvas to selected devices or to all mapped devices if no device is selected.</source>
        <translation>Crop canvas to selected devices or to all mapped devices if no device is selected.</translation>
    </message>
    <message>
        <source>Solid color output. All mapped devices will display solid color.</source>
        <translation>Solid color output. All mapped devices will display solid color.</translation>
    </message>
    <message>
        <source>No output. No picture will be sent to mapped devices.</source>
        <translation>No output. No picture will be sent to mapped devices.</translation>
    </message>
    <message>
        <source>Flashing output. Mapped devices will blink.</source>
        <translation>Flashing output. Mapped devices will blink.</translation>
    </message>
    <message>
        <source>Click to zoom in the canvas.</source>
        <translation>Click to zoom in the canvas.</translation>
    </message>
    <message>
        <source>Click to zoom out the canvas.</source>
        <translation>Click to zoom out the canvas.</translation>
    </message>
</context>
<context>
    <name>TrellForceLEDGroup</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>  LED Group</source>
        <translation>  LED Group</translation>
    </message>
    <message>
        <source>  Protocol:</source>
        <translation>  Protocol:</translation>
    </message>
</context>
<context>
    <name>TrellForceLEDGroupWidget</name>
    <message>
        <source>LED Group </source>
        <translation>LED Group </translation>
    </message>
</context>
<context>
    <name>TrellForceLEDOutput</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>LED Strip</source>
        <translation>LED Strip</translation>
    </message>
    <message>
        <source> LEDs</source>
        <translation> LEDs</translation>
    </message>
    <message>
        <source>0</source>
        <translation>0</translation>
    </message>
</context>
<context>
    <name>TrellForceLEDOutputWidget</name>
    <message>
        <source>LED Strip </source>
        <translation>LED Strip </translation>
    </message>
    <message>
        <source>Short-circuit: %1
Total dropped frame: %2</source>
        <translation>Short-circuit: %1
Total dropped frame: %2</translation>
    </message>
</context>
<context>
    <name>TrellForceNodeDevicesVisibilitySelector</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
</context>
<context>
    <name>TrellForceNodeDevicesVisibilitySelectorDropDown</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>Show All</source>
        <translation>Show All</translation>
    </message>
    <message>
        <source>Show None</source>
        <translation>Show None</translation>
    </message>
</context>
<context>
    <name>TrellNetDevicesSearchField</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
</context>
<context>
    <name>TrellNetDevicesSearchFieldDropDown</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>Show Trell Force devices</source>
        <translation>Show Trell Force devices</translation>
    </message>
    <message>
        <source>Show standalone devices</source>
        <translation>Show standalone devices</translation>
    </message>
</context>
<context>
    <name>TrellNetStatusWidget</name>
    <message>
        <source>All detected Trell-Net devices are working</source>
        <translation>All detected Trell-Net devices are working</translation>
    </message>
    <message>
        <source>Trell-Net devices are not detected on network</source>
        <translation>Trell-Net devices are not detected on network</translation>
    </message>
    <message>
        <source>Connection to some Trell-Net devices is lost</source>
        <translation>Connection to some Trell-Net devices is lost</translation>
    </message>
    <message>
        <source>Another Trell-Net server is 
currently active on network</source>
        <translation>Another Trell-Net server is 
currently active on network</translation>
    </message>
    <message>
        <source>Status of devices</source>
        <translation>Status of devices</translation>
    </message>
    <message>
        <source>TrellNet devices status indicator. Red: No Trell-Net devices detected. Yellow: Trell-Net devices are missing or another server is detected on network. Green: All Trell-Net devices are detected.</source>
        <translation>TrellNet devices status indicator. Red: No Trell-Net devices detected. Yellow: Trell-Net devices are missing or another server is detected on network. Green: All Trell-Net devices are detected.</translation>
    </message>
    <message>
        <source>MIDI/DMX activity indicator.</source>
        <translation>MIDI/DMX activity indicator.</translation>
    </message>
</context>
<context>
    <name>VideoControls</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Play once</source>
        <translation>Play once</translation>
    </message>
    <message>
        <source>Pause at end</source>
        <translation>Pause at end</translation>
    </message>
    <message>
        <source>Play in loop</source>
        <translation>Play in loop</translation>
    </message>
    <message>
        <source>Stop playing selected visual or sequence.</source>
        <translation>Stop playing selected visual or sequence.</translation>
    </message>
    <message>
        <source>Pause the selected visual or sequence.</source>
        <translation>Pause the selected visual or sequence.</translation>
    </message>
    <message>
        <source>Play the selected visual or sequence forward once.</source>
        <translation>Play the selected visual or sequence forward once.</translation>
    </message>
    <message>
        <source>Play the selected visual or sequence forward once and freeze the last frame.</source>
        <translation>Play the selected visual or sequence forward once and freeze the last frame.</translation>
    </message>
    <message>
        <source>Play the selected visual or sequence in the loop.</source>
        <translation>Play the selected visual or sequence in the loop.</translation>
    </message>
</context>
<context>
    <name>Visual</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>Play mode</source>
        <translation>Play mode</translation>
    </message>
    <message>
        <source>Play forward</source>
        <translation>Play forward</translation>
    </message>
    <message>
        <source>Play backward</source>
        <translation>Play backward</translation>
    </message>
    <message>
        <source>Play ping pong</source>
        <translation>Play ping pong</translation>
    </message>
    <message>
        <source>Number of times</source>
        <translation>Number of times</translation>
    </message>
    <message>
        <source>Select zone</source>
        <translation>Select zone</translation>
    </message>
    <message>
        <source>Zone</source>
        <translation>Zone</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>Text for pattern</source>
        <translation>Text for pattern</translation>
    </message>
    <message>
        <source>Lumivane</source>
        <translation>Lumivane</translation>
    </message>
    <message>
        <source>Font</source>
        <translation>Font</translation>
    </message>
    <message>
        <source>Rotation in degrees</source>
        <translation>Rotation in degrees</translation>
    </message>
    <message>
        <source>°</source>
        <translation>°</translation>
    </message>
    <message>
        <source>Rotation</source>
        <translation>Rotation</translation>
    </message>
    <message>
        <source>Rotation button</source>
        <translation>Rotation button</translation>
    </message>
    <message>
        <source>Select used shape</source>
        <translation>Select used shape</translation>
    </message>
    <message>
        <source>Colors used in pattern</source>
        <translation>Colors used in pattern</translation>
    </message>
    <message>
        <source>Shape</source>
        <translation>Shape</translation>
    </message>
    <message>
        <source>Color settings</source>
        <translation>Color settings</translation>
    </message>
    <message>
        <source>Fill Sequence</source>
        <translation>Fill Sequence</translation>
    </message>
    <message>
        <source>Play the selected cue forward.</source>
        <translation>Play the selected cue forward.</translation>
    </message>
    <message>
        <source>Play the selected cue backwards.</source>
        <translation>Play the selected cue backwards.</translation>
    </message>
    <message>
        <source>Play the selected cue forward and backwards (ping-pong).</source>
        <translation>Play the selected cue forward and backwards (ping-pong).</translation>
    </message>
    <message>
        <source>Select the number of plays for the selected visual.</source>
        <translation>Select the number of plays for the selected visual.</translation>
    </message>
    <message>
        <source>Choose the zone for the selected visual.</source>
        <translation>Choose the zone for the selected visual.</translation>
    </message>
    <message>
        <source>Click to enter text to be displayed in selected cue.</source>
        <translation>Click to enter text to be displayed in selected cue.</translation>
    </message>
    <message>
        <source>Click to select font for the entered text.</source>
        <translation>Click to select font for the entered text.</translation>
    </message>
    <message>
        <source>Click to enter rotation angle in degrees for the selected cue.</source>
        <translation>Click to enter rotation angle in degrees for the selected cue.</translation>
    </message>
    <message>
        <source>Rotate the knob to set the rotation angle in degrees for the selected cue.</source>
        <translation>Rotate the knob to set the rotation angle in degrees for the selected cue.</translation>
    </message>
    <message>
        <source>Click to choose a shape to be displayed in the selected cue.</source>
        <translation>Click to choose a shape to be displayed in the selected cue.</translation>
    </message>
</context>
<context>
    <name>VisualActions</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>Add at cursor position</source>
        <translation>Add at cursor position</translation>
    </message>
    <message>
        <source>Add after selected</source>
        <translation>Add after selected</translation>
    </message>
    <message>
        <source>Fill entire first empty layer</source>
        <translation>Fill entire first empty layer</translation>
    </message>
</context>
<context>
    <name>VisualActionsWidget</name>
    <message>
        <source>Click to add selected visual at the cursor position in the first available layer.</source>
        <translation>Click to add selected visual at the cursor position in the first available layer.</translation>
    </message>
    <message>
        <source>Click to add selected visual after the selected cue in the sequence grid.</source>
        <translation>Click to add selected visual after the selected cue in the sequence grid.</translation>
    </message>
    <message>
        <source>Click to add selected visual to be repeated in the first empty layer.</source>
        <translation>Click to add selected visual to be repeated in the first empty layer.</translation>
    </message>
</context>
<context>
    <name>VisualColorsItem</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>Color Lbl</source>
        <translation>Color</translation>
    </message>
    <message>
        <source>Color #%1</source>
        <translation>Color #%1</translation>
    </message>
    <message>
        <source>Select Color</source>
        <translation>Select Color</translation>
    </message>
    <message>
        <source>Click to choose a color to be used in the selected cue.</source>
        <translation>Click to choose a color to be used in the selected cue.</translation>
    </message>
</context>
<context>
    <name>ZoneListItemWidget</name>
    <message>
        <source>Click to select/deselect zone.</source>
        <translation>Click to select/deselect zone.</translation>
    </message>
    <message>
        <source>Double click to edit zone name.</source>
        <translation>Double click to edit zone name.</translation>
    </message>
    <message>
        <source>Click to show/hide zone.</source>
        <translation>Click to show/hide zone.</translation>
    </message>
    <message>
        <source>Click to delete zone.</source>
        <translation>Click to delete zone.</translation>
    </message>
</context>
<context>
    <name>aboutDialog</name>
    <message>
        <source>About Lumivane</source>
        <translation>About Lumivane</translation>
    </message>
    <message>
        <source>Zandrel Lumivane

Version 1.2

Copyright Zandrel. All rights reserved. Provided as it is, without warranty of any kind.

Thanks to everyone who lit stages and facades with it.

Built with Qt, Boost, TinyXML, TinyXML-2, AngelScript, cairo, pixman, KISS FFT, QuaZip, FFmpeg and ALSA.</source>
        <translation>Zandrel Lumivane

Version 1.2

Copyright Zandrel. All rights reserved. Provided as it is, without warranty of any kind.

Thanks to everyone who lit stages and facades with it.

Built with Qt, Boost, TinyXML, TinyXML-2, AngelScript, cairo, pixman, KISS FFT, QuaZip, FFmpeg and ALSA.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>bankMapping</name>
    <message>
        <source>bankMapping</source>
        <translation>Bank mapping</translation>
    </message>
    <message>
        <source>1</source>
        <translation>1</translation>
    </message>
    <message>
        <source>2</source>
        <translation>2</translation>
    </message>
    <message>
        <source>3</source>
        <translation>3</translation>
    </message>
    <message>
        <source>4</source>
        <translation>4</translation>
    </message>
    <message>
        <source>5</source>
        <translation>5</translation>
    </message>
    <message>
        <source>6</source>
        <translation>6</translation>
    </message>
    <message>
        <source>7</source>
        <translation>7</translation>
    </message>
    <message>
        <source>8</source>
        <translation>8</translation>
    </message>
    <message>
        <source>9</source>
        <translation>9</translation>
    </message>
    <message>
        <source>10</source>
        <translation>10</translation>
    </message>
    <message>
        <source>11</source>
        <translation>11</translation>
    </message>
    <message>
        <source>12</source>
        <translation>12</translation>
    </message>
    <message>
        <source>13</source>
        <translation>13</translation>
    </message>
    <message>
        <source>14</source>
        <translation>14</translation>
    </message>
    <message>
        <source>15</source>
        <translation>15</translation>
    </message>
    <message>
        <source>16</source>
        <translation>16</translation>
    </message>
</context>
<context>
    <name>colorPicker</name>
    <message>
        <source>Select stroboscope color</source>
        <translation>Select stroboscope color</translation>
    </message>
</context>
<context>
    <name>controlMappingOverlay</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
</context>
<context>
    <name>deckBanks</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source> 1</source>
        <translation> 1</translation>
    </message>
    <message>
        <source>2</source>
        <translation>2</translation>
    </message>
    <message>
        <source>3</source>
        <translation>3</translation>
    </message>
    <message>
        <source>4</source>
        <translation>4</translation>
    </message>
    <message>
        <source>5</source>
        <translation>5</translation>
    </message>
    <message>
        <source>6</source>
        <translation>6</translation>
    </message>
    <message>
        <source>7</source>
        <translation>7</translation>
    </message>
    <message>
        <source>8</source>
        <translation>8</translation>
    </message>
    <message>
        <source>9</source>
        <translation>9</translation>
    </message>
    <message>
        <source>10</source>
        <translation>10</translation>
    </message>
    <message>
        <source>11</source>
        <translation>11</translation>
    </message>
    <message>
        <source>12</source>
        <translation>12</translation>
    </message>
    <message>
        <source>13</source>
        <translation>13</translation>
    </message>
    <message>
        <source>14</source>
        <translation>14</translation>
    </message>
    <message>
        <source>15</source>
        <translation>15</translation>
    </message>
    <message>
        <source>16</source>
        <translation>16</translation>
    </message>
</context>
<context>
    <name>editKeyMappingTemplateDialog</name>
    <message>
        <source>Edit Mapping Template</source>
        <translation>Edit Mapping Template</translation>
    </message>
    <message>
        <source>Name:</source>
        <translation>Name:</translation>
    </message>
    <message>
        <source>Description:</source>
        <translation>Description:</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>editMappingsDialog</name>
    <message>
        <source>Edit Mappings</source>
        <translation>Edit Mappings</translation>
    </message>
    <message>
        <source>Parameter</source>
        <translation>Parameter</translation>
    </message>
    <message>
        <source>Source</source>
        <translation>Source</translation>
    </message>
    <message>
        <source>Edit...</source>
        <translation>Edit...</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Close</translation>
    </message>
</context>
<context>
    <name>effectListUI</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>PushButton</source>
        <translation>Button</translation>
    </message>
    <message>
        <source>Selected effect</source>
        <translation>Selected effect</translation>
    </message>
    <message>
        <source>Color Distortion</source>
        <translation>Color Distortion</translation>
    </message>
    <message>
        <source>Previous effect</source>
        <translation>Previous effect</translation>
    </message>
    <message>
        <source>Browse effects</source>
        <translation>Browse effects</translation>
    </message>
    <message>
        <source>Next effect</source>
        <translation>Next effect</translation>
    </message>
</context>
<context>
    <name>effectUI</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>Parameter 1</source>
        <translation>Parameter 1</translation>
    </message>
    <message>
        <source>Parameter 2</source>
        <translation>Parameter 2</translation>
    </message>
    <message>
        <source>Parameter 3</source>
        <translation>Parameter 3</translation>
    </message>
    <message>
        <source>Parameter 4</source>
        <translation>Parameter 4</translation>
    </message>
</context>
<context>
    <name>loadKeyMappingTemplateDialog</name>
    <message>
        <source>Choose Mapping Template</source>
        <translation>Choose Mapping Template</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Reset...</source>
        <translation>Reset...</translation>
    </message>
    <message>
        <source>Import...</source>
        <translation>Import...</translation>
    </message>
    <message>
        <source>Select a mapping template</source>
        <translation>Select a mapping template</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>Description</translation>
    </message>
</context>
<context>
    <name>menu</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>Select sequence</source>
        <translation>Select sequence</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>New sequence</source>
        <translation>New sequence</translation>
    </message>
    <message>
        <source>Delete sequence</source>
        <translation>Delete sequence</translation>
    </message>
    <message>
        <source>Rename sequence</source>
        <translation>Rename sequence</translation>
    </message>
    <message>
        <source>Duplicate sequence</source>
        <translation>Duplicate sequence</translation>
    </message>
    <message>
        <source>Sequence resolution</source>
        <translation>Sequence resolution</translation>
    </message>
</context>
<context>
    <name>micControl</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>Audio input volume</source>
        <translation>Audio input volume</translation>
    </message>
</context>
<context>
    <name>performanceStatus</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>CPU</source>
        <translation>CPU</translation>
    </message>
    <message>
        <source>CPU load</source>
        <translation>CPU load</translation>
    </message>
    <message>
        <source>40%</source>
        <translation>40%</translation>
    </message>
    <message>
        <source>FPS</source>
        <translation>FPS</translation>
    </message>
    <message>
        <source>40</source>
        <translation>40</translation>
    </message>
</context>
<context>
    <name>pfSequence</name>
    <message>
        <source>Edit sequence</source>
        <translation>Edit sequence</translation>
    </message>
</context>
<context>
    <name>pfSequenceGrid</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
</context>
<context>
    <name>projectsDialog</name>
    <message>
        <source>Select Project</source>
        <translation>Select Project</translation>
    </message>
    <message>
        <source>New</source>
        <translation>New</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Rename</source>
        <translation>Rename</translation>
    </message>
    <message>
        <source>Duplicate</source>
        <translation>Duplicate</translation>
    </message>
    <message>
        <source>Select</source>
        <translation>Select</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>rotateDialog</name>
    <message>
        <source>Rotate By</source>
        <translation>Rotate By</translation>
    </message>
    <message>
        <source>Rotate By:</source>
        <translation>Rotate By:</translation>
    </message>
</context>
<context>
    <name>saveKeyMappingTemplateDialog</name>
    <message>
        <source>Save Mapping Template</source>
        <translation>Save Mapping Template</translation>
    </message>
    <message>
        <source>Create a new template</source>
        <translation>Create a new template</translation>
    </message>
    <message>
        <source>Name:</source>
        <translation>Name:</translation>
    </message>
    <message>
        <source>Description:</source>
        <translation>Description:</translation>
    </message>
    <message>
        <source>Update an existing template</source>
        <translation>Update an existing template</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>trellStatus</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>TRELL-NET</source>
        <translation>TRELL-NET</translation>
    </message>
    <message>
        <source>MIDI/DMX</source>
        <translation>MIDI/DMX</translation>
    </message>
    <message>
        <source>Status of devices</source>
        <translation>Status of devices</translation>
    </message>
    <message>
        <source>MIDI active</source>
        <translation>MIDI active</translation>
    </message>
</context>
<context>
    <name>zoneItem</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>Double click to edit</source>
        <translation>Double click to edit</translation>
    </message>
    <message>
        <source>Show/hide zone</source>
        <translation>Show/hide zone</translation>
    </message>
    <message>
        <source>Delete zone</source>
        <translation>Delete zone</translation>
    </message>
</context>
</TS>
